#pragma once
// The game's button behaviour on top of the toolkit's button: it waits for one chosen pointer event
// (click, pointer entering or leaving, press going down or up) and then runs `Send`. A click only
// counts on the screen that has the input (the front popup, else the top screen) and on the
// topmost button under the finger, so a tap on a dialog never reaches the menu behind it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UIButton;
}

class UIBasicButton : public engine::Component {
    ENGINE_COMPONENT(UIBasicButton, engine::Component)
  public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };

    UIBasicButton() { _wantsLateUpdate = false; }

    Trigger trigger = Trigger::OnClick;

    // What the button does; the base does nothing.
    virtual void Send() {}
    engine::ui::UIButton* button() const { return _button.get(); }

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  protected:
    // The button is enabled and shown in the hierarchy.
    bool IsLive() const;

  private:
    void OnToolkitClick();
    bool InFront(engine::Vector2 at) const;
    bool PointerOver() const;

    engine::Ref<engine::ui::UIButton> _button;
    engine::EventHandle _clickHandle = 0;
    bool _wasPressed = false;
    bool _wasOver = false;
};
