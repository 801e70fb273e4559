#pragma once

#include <string>

#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A tappable rectangle with a caption. It clicks on a touch that begins on
// it and is lifted over it without moving further than the event system's
// click threshold (further, it was a scroll or a swipe, not a tap); it looks
// pressed while the finger holds it. A click plays the click sound on the
// nearest AudioSource of the button's object or its parents, then raises
// OnClick. The screen's default button also clicks on Return. Its face is a
// flat colour, or an image (by atlas and sprite name, as sprites name them)
// tinted by the face colour and sliced by its border.
class UIButton : public UIWidget {
    ENGINE_COMPONENT(UIButton, UIWidget)
public:
    UIButton() { touchable = true; }

    std::string text;
    float fontSize = 30.f;
    Color textColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    std::string clickSound = "click";
    bool interactable = true;
    bool isDefault = false;  // clicked by Return while it is the topmost shown default button
    std::string atlas;
    std::string spriteName;  // empty: a flat face
    bool sliced = true;

    bool isPressed() const { return _pressed; }
    // The face image (nullptr: a flat face), looked up again when the names change.
    const SpriteFrame* face() const;
    int clickCount() const { return _clicks; }
    // Clicks the button as a tap would (sound, then OnClick); ignored when not interactable.
    void Click();

    void OnDisable() override;
    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;

protected:
    bool ReactToTouch(TouchKind kind, Vector2 delta) override;

private:
    bool _pressed = false;
    int _clicks = 0;
    mutable const SpriteFrame* _face = nullptr;
    mutable std::string _faceAtlas, _faceName;
    mutable bool _faceResolved = false;
};

}  // namespace engine::ui
