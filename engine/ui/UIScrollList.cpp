/*
 * Scrolls a list by drag and lets it coast afterwards. ReactToTouch turns drags into scroll and
 * adds up the distance covered; WidgetUpdate makes a speed of that once a frame, then uses it to
 * move the list after DragEnd. Both move it through SetScroll, which holds the offset between 0
 * and MaxScroll. Offsets and speeds are in reference pixels, so screen distances are divided by
 * the context's scale.
 */
#include "engine/ui/UIScrollList.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {

// Slower than this (reference pixels per second) a list stops: a finger that came to rest before it
// was lifted leaves only such a trickle of speed.
constexpr float kStopSpeed = 30.f;

}  // namespace

UIWidget::Context UIScrollList::CurrentContext() const {
    Context c;
    c.screenWidth = world().input.screenWidth;
    c.screenHeight = world().input.screenHeight;
    return c;
}

// y grows upwards, so a growing offset moves vertical content up and horizontal content left.
Vector2 UIScrollList::ContentShift(float screenScale) const {
    return direction == Direction::Vertical ? Vector2(0, _scroll * screenScale)
                                            : Vector2(-_scroll * screenScale, 0);
}

float UIScrollList::MaxScroll(const Context& context) const {
    const Rect view = ScreenRect(context);
    const float k = context.Scale();
    // Child rectangles already include the current scroll; taking it out keeps the limit the same
    // wherever the list stands. With the view's bottom at 100, a child's bottom at -200 and a
    // shift of 50, the reach is 100 - (-250) = 350 screen pixels, or 175 at scale 2.
    const Vector2 shift = ContentShift(k);
    // How far the content reaches past the rectangle's far edge (bottom or right), unscrolled.
    float reach = 0.f;
    bool any = false;
    gameObject().VisitSubtree(false, [&](GameObject& g) {
        if (&g == &gameObject()) return true;
        for (const auto& c : g.components()) {
            if (!c->IsTypeOf(UIWidget::StaticType()) || !c->enabled()) continue;
            const Rect r = static_cast<const UIWidget&>(*c).ScreenRect(context);
            const float beyond =
                direction == Direction::Vertical ? view.y0 - (r.y0 - shift.y) : (r.x1 - shift.x) - view.x1;
            reach = any ? std::max(reach, beyond) : beyond;
            any = true;
        }
        return true;
    });
    return any && k > 0 ? std::max(0.f, reach / k) : 0.f;
}

void UIScrollList::SetScroll(float offset, const Context& context) {
    if (!std::isfinite(offset)) return;
    const float limit = MaxScroll(context);
    _scroll = Clamp(offset, 0.f, limit);
    // At either end the speed is dropped, so a coasting list stops there.
    if (_scroll <= 0.f || _scroll >= limit) _velocity = 0.f;
}

bool UIScrollList::ReactToTouch(TouchKind kind, Vector2 delta) {
    switch (kind) {
        case TouchKind::Catch: _velocity = 0.f; break;
        case TouchKind::Drag: {
            const Context context = CurrentContext();
            const float k = context.Scale();
            if (k <= 0.f) break;
            const float along = direction == Direction::Vertical ? delta.y / k : -delta.x / k;
            const float before = _scroll;
            _dragging = true;
            SetScroll(_scroll + along, context);
            // Counts what the list really moved, not the finger's way, so pushing against an end
            // builds up no speed.
            _draggedThisFrame += _scroll - before;
            break;
        }
        case TouchKind::DragEnd: _dragging = false; break;
        default: break;
    }
    return true;
}

void UIScrollList::WidgetUpdate() {
    const float dt = world().clock.unscaledDeltaTime;
    const Context context = CurrentContext();
    if (_dragging) {
        // Averaging smooths uneven frames: 10 pixels in 0.02 s are 500 per second, so from rest
        // the speed becomes 250, then 375. A frame without movement halves it.
        if (dt > 0.f) _velocity = 0.5f * _velocity + 0.5f * (_draggedThisFrame / dt);
    } else if (std::fabs(_velocity) > kStopSpeed && dt > 0.f) {
        SetScroll(_scroll + _velocity * dt, context);
        // The exponential makes the slowdown independent of frame rate: two steps of dt give the
        // same factor as one of twice the length.
        _velocity *= std::exp(-deceleration * dt);
    } else {
        _velocity = 0.f;
        SetScroll(_scroll, context);  // the content may have shrunk
    }
    // Cleared in every branch, so that the next frame's speed counts only its own drags.
    _draggedThisFrame = 0.f;
}

void UIScrollList::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    out.push_back(SolidQuad(ScreenRect(context), color));
}

void UIScrollList::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    std::string name;
    // An unknown name is logged and leaves the direction as it was.
    if (JsonRead(data, "direction", name)) {
        if (name == "Vertical")
            direction = Direction::Vertical;
        else if (name == "Horizontal")
            direction = Direction::Horizontal;
        else
            Log::Warning("Unknown scroll list direction: " + name);
    }
    JsonRead(data, "deceleration", deceleration);
}

}  // namespace engine::ui
