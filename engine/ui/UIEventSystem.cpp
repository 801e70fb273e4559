/*
 * Follows one finger from touch to lift and tells the widgets under it what happens. ProcessFrame
 * sorts the frame's touch into Began, Moved and Ended, which share the pressed widget, the drag
 * receiver and the finger's id; Ended finishes through Drop, which clears them for the next press.
 * Delivering a touch runs widget code that may disable or destroy widgets, even the pressed one,
 * so the state is read and checked again after a delivery before more is sent.
 */
#include "engine/ui/UIEventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

namespace {

// Still there to be told something: not destroyed, not going, not hidden.
bool Usable(UIWidget* w) { return w && !w->gameObject().pendingDestroy() && w->isActiveAndEnabled(); }

UIWidget::Context ContextOf(const World& world) {
    UIWidget::Context c;
    c.screenWidth = world.input.screenWidth;
    c.screenHeight = world.input.screenHeight;
    return c;
}

}  // namespace

void UIEventSystem::Register(UIWidget& widget) {
    for (UIWidget* w : _widgets)
        if (w == &widget) return;
    _widgets.push_back(&widget);
}

// The list holds plain pointers, so a widget must leave it before it is destroyed. Losing either
// the pressed widget or the drag receiver ends the whole press, without a Release or DragEnd.
void UIEventSystem::Unregister(UIWidget& widget) {
    std::erase(_widgets, &widget);
    if (_pressed.get() == &widget || _dragSink.get() == &widget) Drop();
    if (_hovered.get() == &widget) _hovered.Reset();
}

UIWidget* UIEventSystem::WidgetAt(World& world, Vector2 point) const {
    const UIWidget::Context context = ContextOf(world);
    UIWidget* best = nullptr;
    int bestDepth = 0;
    for (UIWidget* w : _widgets) {
        // A see-through target still takes touches; the widgets of a faded-out panel do not.
        if (!w->IsTouchTarget() || !w->isActiveAndEnabled() || w->PanelAlpha() <= 0.f ||
            w->gameObject().pendingDestroy())
            continue;
        if (!w->HitTest(context, point)) continue;
        const int d = w->EffectiveDepth();
        if (!best || d >= bestDepth) {  // equal depths: the later one is drawn on top
            best = w;
            bestDepth = d;
        }
    }
    return best;
}

UIButton* UIEventSystem::DefaultButton() const {
    UIButton* best = nullptr;
    for (UIWidget* w : _widgets) {
        if (!w->IsTypeOf(UIButton::StaticType())) continue;
        auto* b = static_cast<UIButton*>(w);
        if (!b->isDefault || !b->interactable || !b->IsShown() || b->gameObject().pendingDestroy()) continue;
        // Equal depths go to the later widget, the same rule as in WidgetAt.
        if (!best || b->EffectiveDepth() >= best->EffectiveDepth()) best = b;
    }
    return best;
}

void UIEventSystem::ProcessFrame(World& world) {
    // Many widgets may call this in one frame; a second pass would click twice on Return and
    // deliver the same touch again. _lastFrame starts at the largest value, so frame 0 is handled
    // too.
    if (world.clock.frameCount == _lastFrame) return;
    _lastFrame = world.clock.frameCount;

    if (world.input.GetKeyDown(Key::Return)) {
        if (UIButton* b = DefaultButton()) b->Click();
    }

    const Input& input = world.input;
    if (input.touchCount() == 0) {
        if (_pressed) Ended(world, _pressedAt, true);  // the touch vanished: nothing clicks
        return;
    }
    const Touch& t = input.GetTouch(0);
    // Another finger has taken the first slot: the old press is cancelled. The new finger is
    // followed only if this is its Began; in any other phase its id does not match _finger, now
    // -1, and it is ignored.
    if (_finger >= 0 && t.fingerId != _finger) Ended(world, t.position, true);
    switch (t.phase) {
        case Touch::Phase::Began:
            if (_finger >= 0) Ended(world, t.position, true);
            Began(world, t.fingerId, t.position);
            break;
        case Touch::Phase::Moved:
        case Touch::Phase::Stationary:
            if (_finger == t.fingerId) Moved(world, t.position, t.position - _lastAt);
            break;
        case Touch::Phase::Ended:
            if (_finger == t.fingerId) Ended(world, t.position, false);
            break;
        case Touch::Phase::Canceled:
            if (_finger == t.fingerId) Ended(world, t.position, true);
            break;
    }
}

// A touch that begins on no widget still keeps its finger id, but with nothing pressed Moved does
// nothing, so sliding onto a button later does not press it.
void UIEventSystem::Began(World& world, int finger, Vector2 at) {
    _finger = finger;
    _pressedAt = at;
    _lastAt = at;
    _dragging = false;
    UIWidget* target = WidgetAt(world, at);
    // This must be set before SetHovered below: a button answering Enter compares itself with
    // pressed().
    _pressed = target;
    _clickAllowed = target != nullptr;
    _dragSink = target ? target->DragReceiver() : nullptr;
    if (!target) return;
    if (UIWidget* sink = _dragSink.get()) sink->DeliverTouch(UIWidget::TouchKind::Catch);
    if (!Usable(target)) return Drop();
    SetHovered(target);
    if (!Usable(target)) return Drop();
    target->DeliverTouch(UIWidget::TouchKind::Press);
    if (!Usable(_pressed.get())) Drop();
}

void UIEventSystem::Moved(World& world, Vector2 at, Vector2 delta) {
    _lastAt = at;
    if (!_pressed && !_dragSink) return;
    const float moved = glm::length(at - _pressedAt);
    // This is not undone within a press: a finger that went too far and came back does not click.
    if (moved > clickThreshold) _clickAllowed = false;
    if (!_dragging && moved > dragThreshold) {
        _dragging = true;
        // With a threshold of 20, a finger going from y 100 to 112 drags nothing; at 125 it has
        // moved 25, and the first drag is 25, not the 13 since the last frame.
        delta = at - _pressedAt;  // the content catches up with the finger as the drag starts
    }
    if (_dragging && (delta.x != 0.f || delta.y != 0.f)) {
        DeliverDrag(delta);
        if (!_pressed && !_dragSink) return;
    }
    // Dragging a list moves its items under the finger: hover follows only a plain press.
    if (!_dragging) SetHovered(WidgetAt(world, at));
}

void UIEventSystem::Ended(World& world, Vector2 at, bool canceled) {
    if (!canceled && (_pressed || _dragSink)) {
        // The last stretch of the finger's way counts before it is lifted.
        Moved(world, at, at - _lastAt);
    }
    UIWidget* target = _pressed.get();
    // Decided before EndDrag and Release are delivered, since their handlers may move or hide
    // widgets and change what lies under the finger.
    const bool click = !canceled && _clickAllowed && target && WidgetAt(world, at) == target;
    if (_dragging) EndDrag();
    target = _pressed.get();
    if (Usable(target)) {
        target->DeliverTouch(UIWidget::TouchKind::Release);
        if (click && Usable(_pressed.get())) target->DeliverTouch(UIWidget::TouchKind::Click);
    }
    SetHovered(nullptr);
    Drop();
}

void UIEventSystem::DeliverDrag(Vector2 delta) {
    UIWidget* target = _pressed.get();
    if (Usable(target)) {
        target->DeliverTouch(UIWidget::TouchKind::Drag, delta);
        if (!Usable(_pressed.get())) _pressed.Reset();
    }
    // Read only after the pressed widget has had its drag, as that may have ended the press. When
    // the pressed widget is itself the receiver, the check below keeps it from getting the same
    // drag twice.
    UIWidget* sink = _dragSink.get();
    if (sink && sink != target) {
        if (Usable(sink))
            sink->DeliverTouch(UIWidget::TouchKind::Drag, delta);
        else
            _dragSink.Reset();
    }
}

void UIEventSystem::EndDrag() {
    UIWidget* sink = _dragSink.get();
    if (Usable(sink)) sink->DeliverTouch(UIWidget::TouchKind::DragEnd);
    _dragging = false;
}

// The new widget is stored before Leave goes out. If the Leave handler changes the hover again,
// the second check fails and the outdated Enter is not sent.
void UIEventSystem::SetHovered(UIWidget* widget) {
    UIWidget* old = _hovered.get();
    if (old == widget) return;
    _hovered = widget;
    if (Usable(old)) old->DeliverTouch(UIWidget::TouchKind::Leave);
    if (widget && _hovered.get() == widget && Usable(widget))
        widget->DeliverTouch(UIWidget::TouchKind::Enter);
}

// Forgets the press without telling any widget; callers send Release or DragEnd first where they
// are due. The hover is left as it is.
void UIEventSystem::Drop() {
    _pressed.Reset();
    _dragSink.Reset();
    _finger = -1;
    _dragging = false;
    _clickAllowed = false;
}

}  // namespace engine::ui
