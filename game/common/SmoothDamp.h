#pragma once
// Critically damped followers: each Update(dt) moves value towards target (omega = 2 / smoothTime,
// x = omega dt, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3), no speed limit). A result that is not a
// number is discarded, so one bad frame cannot poison the camera.
#include "engine/core/Math.h"

class SmoothDampFloat {
public:
    SmoothDampFloat() = default;
    SmoothDampFloat(float value, float smoothTime) : value(value), target(value), smoothTime(smoothTime) {}
    float Update(float dt);
    float value = 0;
    float target = 0;
    float valueSpeed = 0;
    float smoothTime = 0.1f;
};

class SmoothDampVector3 {
public:
    SmoothDampVector3() = default;
    SmoothDampVector3(engine::Vector3 value, float smoothTime)
        : value(value), target(value), smoothTime(smoothTime) {}
    engine::Vector3 Update(float dt);
    engine::Vector3 value{0};
    engine::Vector3 target{0};
    engine::Vector3 velocity{0};
    float smoothTime = 0.1f;
};

// One critically damped step; returns the new value and updates speed. Shared by both followers.
float SmoothDampStep(float value, float target, float& speed, float smoothTime, float dt);
