#pragma once
// Time-based tweens run as sequences. To(duration, a, b, callback) notes the start time at its first
// step and calls callback with the linear value each frame (the first step already with the start
// value); at the end it calls callback(b), then the static hook `complete` if set. RealtimeTo is the
// same on unscaled real time, without the hook.
#include <functional>

#include "engine/core/Sequence.h"

class myTween {
public:
    static engine::Sequence To(float duration, float startValue, float endValue,
                               std::function<void(float)> callback);
    static engine::Sequence To(float duration, std::function<void(float)> callback) {
        return To(duration, 0, 1, std::move(callback));
    }
    static engine::Sequence RealtimeTo(float duration, float startValue, float endValue,
                                       std::function<void(float)> callback);
    static engine::Sequence RealtimeTo(float duration, std::function<void(float)> callback) {
        return RealtimeTo(duration, 0, 1, std::move(callback));
    }
    // Called after every scaled tween ends. Owned by the world's tween settings, so tests reset it.
    static std::function<void()>& complete();
};
