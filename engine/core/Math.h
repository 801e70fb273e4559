/*
 * Builds scalar, colour and box helpers on GLM types, inline except for the two Euler conversions.
 * The interpolation helpers share Clamp01, so a factor outside 0 to 1 stops at an end; only
 * LerpUnclamped extrapolates. Bounds stores two corners and derives its other measures on demand.
 */
#pragma once
// Vector maths for the whole engine and game: GLM types under the names the game speaks in.
#define GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static Color Lerp(const Color& x, const Color& y, float t);
    bool operator==(const Color&) const = default;
};

// The upper limit is applied last, so hi wins if lo is greater than hi.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
// Equal ends give 0 rather than a division by zero. The ends may run downwards: a 10, b 0, v 8
// gives -2 / -10 = 0.2.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot: from 0 to 1 by 0.3 the steps give 0.3, 0.6,
    // 0.9 and then exactly 1.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rotation from Euler angles in degrees (x, then y, then z as a designer reads them).
Quaternion EulerDegrees(const Vector3& degrees);
Vector3 ToEulerDegrees(const Quaternion& q);

inline Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Axis-aligned box, the only shape the physics needs to reason about.
struct Bounds {
    Vector3 min{0}, max{0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool Intersects(const Bounds& o) const {
        // Strict comparisons mean boxes that only share a face do not intersect, whereas Contains
        // counts points on the faces as inside.
        return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y && min.z < o.max.z &&
               max.z > o.min.z;
    }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // A default Bounds is a point at the origin, so growing one from it takes in the origin too.
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    static Bounds FromCenterSize(const Vector3& c, const Vector3& s) { return {c - s * 0.5f, c + s * 0.5f}; }
};

}  // namespace engine
