#include "game/ui/UIBasicButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(UIBasicButton);

void UIBasicButton::Load(const nlohmann::json& data) {
    int t = int(trigger);
    if (engine::JsonRead(data, "trigger", t) && t >= 0 && t <= 4) trigger = Trigger(t);
}

void UIBasicButton::Awake() {
    if (trigger == Trigger::OnClick) _wantsUpdate = false;  // the toolkit's click event is enough
    _button = gameObject().GetComponent<engine::ui::UIButton>();
    if (engine::ui::UIButton* b = _button.get()) _clickHandle = b->OnClick.Add([this] { OnToolkitClick(); });
}

void UIBasicButton::OnDestroy() {
    if (engine::ui::UIButton* b = _button.get()) b->OnClick.Remove(_clickHandle);
}

bool UIBasicButton::IsLive() const {
    return isActiveAndEnabled();
}

bool UIBasicButton::InFront(engine::Vector2 at) const {
    const engine::ui::UIButton* b = _button.get();
    const UIScreenController* screens = UIScreenController::Instance();
    return !b || !screens || screens->AcceptsClick(*b, at);
}

void UIBasicButton::OnToolkitClick() {
    if (trigger != Trigger::OnClick) return;
    const engine::Input& input = world().input;
    engine::Vector2 at{-1};  // a click without a touch (the keyboard's default button) has no point
    if (input.touchCount() > 0) at = input.GetTouch(0).position;
    if (InFront(at)) Send();
}

bool UIBasicButton::PointerOver() const {
    const engine::ui::UIButton* b = _button.get();
    if (!b) return false;
    const engine::Input& input = world().input;
    engine::ui::UIWidget::Context context;
    context.screenWidth = input.screenWidth;
    context.screenHeight = input.screenHeight;
    return b->ScreenRect(context).Contains(input.mousePosition());
}

void UIBasicButton::Update() {
    if (trigger == Trigger::OnClick) return;
    const engine::ui::UIButton* b = _button.get();
    if (!b) return;
    const engine::Input& input = world().input;
    const engine::Vector2 at = input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
    if (trigger == Trigger::OnPress || trigger == Trigger::OnRelease) {
        const bool pressed = b->isPressed();
        const bool edge = trigger == Trigger::OnPress ? (pressed && !_wasPressed) : (!pressed && _wasPressed);
        _wasPressed = pressed;
        if (edge && InFront(at)) Send();
        return;
    }
    const bool over = PointerOver();
    const bool edge = trigger == Trigger::OnMouseOver ? (over && !_wasOver) : (!over && _wasOver);
    _wasOver = over;
    if (edge && InFront(at)) Send();
}
