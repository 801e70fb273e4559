/*
 * Broadcasts the operation named in the template through the message hub when the button's event
 * fires. The hub's object is looked up on the first send and reused from target afterwards.
 */
#include "game/ui/UIButtonMessageCenter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/ui/MessageCenter.h"

ENGINE_REGISTER_COMPONENT(UIButtonMessageCenter);

void UIButtonMessageCenter::Load(const nlohmann::json& data) {
    UIBasicButton::Load(data);
    engine::JsonRead(data, "functionName", functionName);
}

void UIButtonMessageCenter::Send() {
    if (functionName.empty() || !IsLive()) return;
    if (!target) {
        // Tested before Instance is dereferenced below; a missing hub is logged and the next press
        // tries again.
        if (!MessageCenter::IsInstanced()) {
            engine::Log::Error("MessageCenter called but not instanced.");
            return;
        }
        target = &MessageCenter::Instance()->gameObject();
    }
    if (engine::GameObject* hub = target.get()) MessageCenter::Broadcast(*hub, functionName, &gameObject());
}
