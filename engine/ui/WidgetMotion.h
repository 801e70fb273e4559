#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

class UIWidget;

// The tweens and the spring of one widget. A tween moves one property
// (position, scale, alpha or colour) from its value when the tween starts to
// a target over a duration of game time (stopped by a time scale of 0) or
// real time (running while the game is frozen behind a dialog), once, looped
// or back and forth; a new tween of a property replaces the running one.
// The spring pulls the position towards a target by a strength per second
// and settles on it exactly. Kept inside the widget, so they end with it:
// hiding or destroying the widget stops them without their end callbacks.
class WidgetMotion {
public:
    enum class Property { Position, Scale, Alpha, Color };
    enum class Time { Game, Real };
    enum class Style { Once, Loop, PingPong };

    struct Tween {
        Property property = Property::Position;
        Vector4 to{0};
        float duration = 0.f;
        Time time = Time::Game;
        Style style = Style::Once;
        std::function<void()> onEnd;  // called once a Once tween has reached its target
        Vector4 from{0};              // set when the tween starts
        float elapsed = 0.f;
    };

    // Starts a tween from the widget's current value (a zero duration lands at once).
    void Start(UIWidget& widget, Tween tween);
    void Spring(Vector2 target, float strength, bool ignoreTimeScale, std::function<void()> onEnd);
    // Moves everything on by this frame's game and real time; end callbacks run last.
    void Advance(UIWidget& widget, float gameDelta, float realDelta);
    void Stop();
    bool isTweening() const { return !_tweens.empty(); }
    bool isSpringing() const { return _springing; }
    Vector2 springTarget() const { return _springTarget; }

    static Vector4 Read(const UIWidget& widget, Property property);
    static void Write(UIWidget& widget, Property property, const Vector4& value);

private:
    std::vector<Tween> _tweens;
    std::vector<std::function<void()>> _ended;  // reused list of callbacks due this frame
    Vector2 _springTarget{0};
    float _springStrength = 0.f;
    bool _springReal = false;
    bool _springing = false;
    std::function<void()> _springEnd;
};

}  // namespace engine::ui
