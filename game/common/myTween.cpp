/*
 * Runs a linear tween as a coroutine that samples the clock, reports a value and waits for the
 * next frame; the public calls only choose scaled or unscaled time.
 */
#include "game/common/myTween.h"

#include "engine/core/World.h"

namespace {
struct TweenHooks {
    std::function<void()> complete;
};

// The callback is taken by value because the coroutine outlives the call that started it.
engine::Sequence Run(float duration, float a, float b, std::function<void(float)> callback, bool realtime) {
    auto now = [realtime] {
        const auto& c = engine::World::Current().clock;
        return realtime ? c.unscaledTime : c.time;
    };
    const float start = now();
    while (true) {
        const float t = now();
        // A zero or negative duration ends here on the first step, so only b is reported.
        if (t >= start + duration) {
            if (callback) callback(b);
            if (!realtime) {
                auto& hook = myTween::complete();
                if (hook) hook();
            }
            co_return;
        }
        // With a = 10, b = 20 and duration 2, half a second gives u = 0.25 and the value 12.5.
        const float u = duration > 0 ? (t - start) / duration : 1.f;
        if (callback) callback(a + (b - a) * u);
        co_await engine::NextFrame();
    }
}
}  // namespace

std::function<void()>& myTween::complete() { return engine::World::Current().Service<TweenHooks>().complete; }

engine::Sequence myTween::To(float duration, float a, float b, std::function<void(float)> callback) {
    return Run(duration, a, b, std::move(callback), false);
}

engine::Sequence myTween::RealtimeTo(float duration, float a, float b, std::function<void(float)> callback) {
    return Run(duration, a, b, std::move(callback), true);
}
