#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::gl {

// The rows of the picture the sky gradient can colour, [first, last) counted from the bottom.
struct RowRange {
    int first = 0;
    int last = 0;
};

// How high a view ray must point before the sky gradient leaves its bottom colour: the gradient's
// share is clamp((up + 0.02 - offset) / 0.32, 0, 1), so at or below this height it is 0 and the sky
// is exactly the bottom colour the frame is cleared to.
inline float SkyGradientBase(float skyOffset) { return skyOffset - 0.02f; }

// The rows of a `height`-row picture through `inverseViewProjection` where some pixel's view ray
// points above `base` (the sky's gradient can show there); rows outside hold only the bottom colour.
// The ray through a pixel is linear in its screen position, ray = p + x * across (x from -1 to 1
// along a row), so when `across` is level (a camera without roll) the highest ray of a row is found
// exactly: at an end of the row when the row points down, at the ray nearest to `across`'s normal
// otherwise. A rolled camera gets every row. Rows within a small margin of the base count as showing.
inline RowRange SkyRows(const Matrix4& inverseViewProjection, float base, int height) {
    const RowRange all{0, height > 0 ? height : 0};
    if (height <= 0) return all;
    // As the sky's vertex shader works it out at the corners of its triangle, which the pixels
    // interpolate.
    const auto corner = [&](float x, float y) {
        const Vector4 a = inverseViewProjection * Vector4(x, y, -1.f, 1.f);
        const Vector4 b = inverseViewProjection * Vector4(x, y, 1.f, 1.f);
        return Vector3(b) / b.w - Vector3(a) / a.w;
    };
    const Vector3 origin = corner(-1, -1);
    const Vector3 across = (corner(3, -1) - origin) * 0.25f;
    const Vector3 upward = (corner(-1, 3) - origin) * 0.25f;
    const auto ray = [&](float x, float y) { return origin + (x + 1.f) * across + (y + 1.f) * upward; };
    const float length = glm::length(across);
    if (!std::isfinite(length) || length <= 0 || std::fabs(across.y) > 1e-5f * length) return all;
    constexpr float kMargin = 1e-3f;
    const auto shows = [&](int row) {
        const float y = (static_cast<float>(row) + 0.5f) / static_cast<float>(height) * 2.f - 1.f;
        const Vector3 p = ray(0, y);
        float x = 1.f;
        if (p.y >= 0) {
            x = std::clamp(-glm::dot(p, across) / (length * length), -1.f, 1.f);
        } else if (glm::length(p - across) > glm::length(p + across)) {
            x = -1.f;
        }
        const Vector3 r = p + x * across;
        const float n = glm::length(r);
        if (!std::isfinite(n) || n <= 0) return true;
        return r.y / n > base - kMargin;
    };
    RowRange rows{0, height};
    while (rows.first < rows.last && !shows(rows.first)) ++rows.first;
    while (rows.last > rows.first && !shows(rows.last - 1)) --rows.last;
    return rows;
}

}  // namespace engine::gl
