/*
 * Connects one widget event to the virtual Send. Load picks the trigger, Awake subscribes OnEvent
 * to the matching event, and OnEvent passes it on to Send if the screen controller accepts it. A
 * subclass that overrides Awake has to call this one, or its Send is not reached by the event.
 */
#include "game/ui/UIBasicButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(UIBasicButton);

void UIBasicButton::Load(const nlohmann::json& data) {
    int t = int(trigger);
    if (!engine::JsonRead(data, "trigger", t)) return;
    if (t >= 0 && t <= 4)
        trigger = Trigger(t);
    else
        engine::Log::Warning("UIBasicButton: trigger " + std::to_string(t) +
                             " is not one of 0..4; kept OnClick");
}

// Used for both subscribing and unsubscribing, so trigger must keep its value after Awake;
// otherwise OnDestroy would look for the handle on a different event. Returns nullptr when the
// object has no widget.
engine::Event<>* UIBasicButton::TriggerEvent() const {
    engine::ui::UIWidget* w = _widget.get();
    if (!w) return nullptr;
    switch (trigger) {
        case Trigger::OnClick: return &w->OnClick;
        case Trigger::OnMouseOver: return &w->OnEnter;
        case Trigger::OnMouseOut: return &w->OnLeave;
        case Trigger::OnPress: return &w->OnPress;
        case Trigger::OnRelease: return &w->OnRelease;
    }
    return nullptr;
}

void UIBasicButton::Awake() {
    _widget = gameObject().GetComponent<engine::ui::UIWidget>();
    if (engine::Event<>* e = TriggerEvent()) _handle = e->Add([this] { OnEvent(); });
}

void UIBasicButton::OnDestroy() {
    if (engine::Event<>* e = TriggerEvent()) e->Remove(_handle);
}

void UIBasicButton::OnEvent() {
    const UIScreenController* screens = UIScreenController::Instance();
    // With no screen controller there is nothing to ask, and the event counts.
    if (!screens || screens->AcceptsClick(gameObject())) Send();
}
