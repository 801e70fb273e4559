#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A tappable rectangle with a caption. A press is a first touch that begins
// inside; it becomes a click when that touch ends inside, unless the finger
// dragged further than `dragThreshold` (then it was a scroll or a swipe, not
// a tap). A click plays the click sound on the nearest AudioSource of the
// button's object or its parents, then raises OnClick.
class UIButton : public UIWidget {
    ENGINE_COMPONENT(UIButton, UIWidget)
  public:
    std::string text;
    float fontSize = 30.f;
    Color textColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    std::string clickSound = "click";
    float dragThreshold = 20.f;  // reference pixels
    bool interactable = true;

    Event<> OnClick;

    bool isPressed() const { return _pressed; }
    int clickCount() const { return _clicks; }
    // Clicks the button as a tap would (sound, then OnClick); ignored when not interactable.
    void Click();

    void Update() override;
    void OnDisable() override;
    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;

  private:
    bool _pressed = false;
    int _finger = 0;
    Vector2 _pressedAt{0};
    int _clicks = 0;
};

}  // namespace engine::ui
