/*
 * Keeps the running motions of one widget as plain state and turns them into property values once
 * a frame. Start and Spring record a motion; Advance adds the frame's time, writes the new values
 * straight into the widget and gathers the end callbacks that fall due. Those callbacks run after
 * both the tweens and the spring have moved, so a callback that starts another motion cannot
 * disturb the list being walked. A tween and the spring never drive the position together, because
 * starting one removes the other.
 */
#include "engine/ui/WidgetMotion.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

namespace {

// Closer than this (reference pixels) the spring lands on its target.
constexpr float kSpringSettle = 0.1f;

bool StillThere(const Ref<UIWidget>& w) {
    return w && w->isActiveAndEnabled() && !w->gameObject().pendingDestroy();
}

}  // namespace

Vector4 WidgetMotion::Read(const UIWidget& w, Property p) {
    switch (p) {
        case Property::Position: return {w.position, 0, 0};
        case Property::Scale: return {w.scale, 0, 0};
        case Property::Alpha: return {w.color.a, 0, 0, 0};
        case Property::Color: return {w.color.r, w.color.g, w.color.b, w.color.a};
    }
    return Vector4(0);
}

void WidgetMotion::Write(UIWidget& w, Property p, const Vector4& v) {
    switch (p) {
        case Property::Position: w.position = {v.x, v.y}; break;
        case Property::Scale: w.scale = {v.x, v.y}; break;
        case Property::Alpha: w.color.a = v.x; break;
        case Property::Color: w.color = Color(v.x, v.y, v.z, v.w); break;
    }
}

void WidgetMotion::Start(UIWidget& widget, Tween tween) {
    std::erase_if(_tweens, [&](const Tween& t) { return t.property == tween.property; });
    if (tween.property == Property::Position) _springing = false;
    tween.from = Read(widget, tween.property);
    tween.elapsed = 0.f;
    // Advance divides by the duration, so a tween that enters the list must have one above zero.
    // Here the end callback runs inside Start itself.
    if (!(tween.duration > 0.f)) {  // also a duration that is not a number
        Write(widget, tween.property, tween.to);
        if (tween.onEnd) tween.onEnd();
        return;
    }
    _tweens.push_back(std::move(tween));
}

void WidgetMotion::Spring(Vector2 target, float strength, bool ignoreTimeScale, std::function<void()> onEnd) {
    std::erase_if(_tweens, [](const Tween& t) { return t.property == Property::Position; });
    _springTarget = target;
    _springStrength = std::max(strength, 0.f);
    _springReal = ignoreTimeScale;
    _springEnd = std::move(onEnd);
    _springing = true;
}

void WidgetMotion::Advance(UIWidget& widget, float gameDelta, float realDelta) {
    _ended.clear();
    for (Tween& t : _tweens) {
        t.elapsed += t.time == Time::Real ? realDelta : gameDelta;
        float u = t.elapsed / t.duration;
        if (t.style == Style::Once) {
            if (u >= 1.f) {
                u = 1.f;
                if (t.onEnd) _ended.push_back(std::move(t.onEnd));
                // A negative duration can serve as the mark because Start admits positive ones
                // only; the erase after the loop removes it.
                t.duration = -1.f;  // marks it done
            }
        } else if (t.style == Style::Loop) {
            u -= std::floor(u);
        } else {
            // At u = 1.25 the cycle is 1.25 and the result 0.75, on the way back; at u = 2.5 the
            // cycle is 0.5, moving forward again.
            const float cycle = u - 2.f * std::floor(u * 0.5f);  // 0..2
            u = cycle <= 1.f ? cycle : 2.f - cycle;
        }
        Write(widget, t.property, u >= 1.f ? t.to : t.from + (t.to - t.from) * u);
    }
    std::erase_if(_tweens, [](const Tween& t) { return t.duration < 0.f; });

    if (_springing) {
        const float dt = _springReal ? realDelta : gameDelta;
        const Vector2 gap = _springTarget - widget.position;
        if (glm::length(gap) <= kSpringSettle) {
            widget.position = _springTarget;
            _springing = false;
            if (_springEnd) _ended.push_back(std::move(_springEnd));
            _springEnd = nullptr;
        } else if (dt > 0.f) {
            // The exponential makes the path independent of the frame rate: with strength 10 and
            // dt 0.1 about 63% of the gap closes, and two steps of 0.05 close the same share.
            widget.position += gap * (1.f - std::exp(-_springStrength * dt));
        }
    }

    if (_ended.empty()) return;
    // A callback may hide or destroy the widget (or start the next tween): the rest then do not run.
    const Ref<UIWidget> self(widget);
    for (std::size_t i = 0; i < _ended.size(); ++i) {
        if (!StillThere(self)) break;
        std::function<void()> callback = std::move(_ended[i]);
        callback();
    }
    // If the widget is gone or hidden, the remaining callbacks stay unrun, and the clear at the
    // top of a later Advance drops them.
    if (StillThere(self)) _ended.clear();
}

void WidgetMotion::Stop() {
    _tweens.clear();
    _springing = false;
    _springEnd = nullptr;
}

}  // namespace engine::ui
