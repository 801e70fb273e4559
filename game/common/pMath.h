#pragma once
// Small maths helpers shared by movement, camera and effects.
#include <cmath>

#include "engine/core/Math.h"

namespace pMath {

// Clamped Hermite 3u^2 - 2u^3 between from and to.
inline float SmoothStep(float from, float to, float t) {
    const float u = engine::Clamp01(t);
    const float s = u * u * (3 - 2 * u);
    return from + (to - from) * s;
}

// 0 at x = 0 and x = 1, 1 at x = 0.5.
inline float Bell(float x) { return SmoothStep(0, 1, 1 - 2 * std::fabs(x - 0.5f)); }

}  // namespace pMath
