/*
 * Damps a value towards its target with a spring step whose decay approximates exp(-x); the
 * followers apply it to their own fields, the vector one axis by axis.
 */
#include "game/common/SmoothDamp.h"

#include <cmath>

float SmoothDampStep(float value, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite for a zero or negative smoothTime.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = value - target;
    const float temp = (speed + omega * change) * dt;
    const float newSpeed = (speed - omega * temp) * decay;
    const float result = target + (change + temp) * decay;
    // Speed is written only after this check, so a rejected step leaves both value and speed as
    // they were.
    if (!std::isfinite(result) || !std::isfinite(newSpeed)) return value;
    speed = newSpeed;
    return result;
}

float SmoothDampFloat::Update(float dt) {
    value = SmoothDampStep(value, target, valueSpeed, smoothTime, dt);
    return value;
}

engine::Vector3 SmoothDampVector3::Update(float dt) {
    for (int i = 0; i < 3; ++i) value[i] = SmoothDampStep(value[i], target[i], velocity[i], smoothTime, dt);
    return value;
}
