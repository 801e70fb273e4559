#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace engine::ui {

class UIWidget;
class UIButton;

// Turns the first touch of each frame into widget events: press and release
// on the widget under the finger where it began, enter and leave as the
// finger moves over widgets, drag once it has moved further than the drag
// threshold, and click when it is lifted over the widget it pressed without
// having moved further than the click threshold. Both thresholds are in
// screen pixels and hold for every widget (the screen controller sets them at
// start-up). Return clicks the topmost shown button marked as its screen's
// default. A world service, so a fresh world starts with no press under way;
// the widgets register themselves while enabled, and the first widget to be
// updated in a frame has the frame's input processed.
class UIEventSystem {
public:
    float clickThreshold = 20.f;  // screen pixels a press may move and still click
    float dragThreshold = 20.f;   // screen pixels a press must move before it drags

    void Register(UIWidget& widget);
    void Unregister(UIWidget& widget);

    // Handles this frame's touch and keys once (later calls in the same frame do nothing).
    void ProcessFrame(World& world);

    // The widget a touch pressed and still holds (nullptr when none).
    UIWidget* pressed() const { return _pressed.get(); }
    UIWidget* hovered() const { return _hovered.get(); }
    bool dragging() const { return _dragging; }
    // The topmost touch target under a screen point, or nullptr.
    UIWidget* WidgetAt(World& world, Vector2 point) const;
    // The topmost shown, interactable button marked `isDefault`, or nullptr.
    UIButton* DefaultButton() const;

private:
    void Began(World& world, int finger, Vector2 at);
    void Moved(World& world, Vector2 at, Vector2 delta);
    void Ended(World& world, Vector2 at, bool canceled);
    void SetHovered(UIWidget* widget);
    void Drop();
    void DeliverDrag(Vector2 delta);
    void EndDrag();

    std::vector<UIWidget*> _widgets;  // enabled widgets, in the order they were enabled
    std::uint64_t _lastFrame = ~std::uint64_t(0);
    Ref<UIWidget> _pressed, _hovered, _dragSink;
    int _finger = -1;
    Vector2 _pressedAt{0};
    Vector2 _lastAt{0};
    bool _clickAllowed = false;
    bool _dragging = false;
};

}  // namespace engine::ui
