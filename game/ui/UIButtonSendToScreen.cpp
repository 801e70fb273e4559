/*
 * Delivers the operation named in the template to the screen component found above the button when
 * its event fires.
 */
#include "game/ui/UIButtonSendToScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/ui/UIBaseScreen.h"

ENGINE_REGISTER_COMPONENT(UIButtonSendToScreen);

void UIButtonSendToScreen::Load(const nlohmann::json& data) {
    UIBasicButton::Load(data);
    engine::JsonRead(data, "functionName", functionName);
}

void UIButtonSendToScreen::Send() {
    if (functionName.empty() || !IsLive()) return;
    UIBaseScreen* screen = gameObject().GetComponentInParent<UIBaseScreen>();
    // One warning covers both failures: no screen among the parents, or a screen that does not
    // recognise the operation.
    if (!screen || !screen->ReceiveMessage(functionName, &gameObject()))
        engine::Log::Warning(gameObject().name + ": no screen above it answers \"" + functionName + "\"");
}
