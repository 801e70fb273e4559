#pragma once

#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A window onto a longer list of widgets: its children are placed inside
// the list's rectangle (their anchors are fractions of it, not of the screen),
// moved together by the scroll offset, and clipped to the rectangle, both in
// drawing and in touches. A drag that starts on the list or on any of its
// items scrolls it along its direction; let go, it keeps the finger's speed
// and slows down. The offset stays between the start of the content and its
// end, so a list without children, or shorter than its rectangle, does not
// move. Scrolling runs on real time, so a list works while the game is frozen.
class UIScrollList : public UIWidget {
    ENGINE_COMPONENT(UIScrollList, UIWidget)
public:
    enum class Direction { Vertical, Horizontal };

    UIScrollList() {
        touchable = true;
        color = Color(1, 1, 1, 0);
    }

    Direction direction = Direction::Vertical;
    float deceleration = 4.f;  // the speed left after a second of coasting is e^-deceleration

    // Reference pixels the content has moved: 0 shows its start (top or left).
    float scroll() const { return _scroll; }
    float velocity() const { return _velocity; }
    void SetScroll(float offset, const Context& context);
    // The furthest the content can move: its length beyond the rectangle's, never below 0.
    float MaxScroll(const Context& context) const;
    // Screen offset the list gives its children.
    Vector2 ContentShift(float screenScale) const;

    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;

protected:
    void WidgetUpdate() override;
    bool ReactToTouch(TouchKind kind, Vector2 delta) override;
    bool CatchesDrag() const override { return true; }

private:
    Context CurrentContext() const;

    float _scroll = 0.f;
    float _velocity = 0.f;  // reference pixels per second
    float _draggedThisFrame = 0.f;
    bool _dragging = false;
};

}  // namespace engine::ui
