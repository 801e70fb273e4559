/*
 * Stores keys sorted by time and interpolates between them with cubic Hermite segments. Each
 * insertion recomputes the smooth tangents, so Evaluate only reads.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

int AnimationCurve::Insert(Key k) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), k.time,
                               [](const Key& a, float t) { return a.time < t; });
    // Replacing a key at the same time keeps key times distinct, so the slope division below never
    // meets a zero interval.
    if (it != _keys.end() && it->time == k.time) {
        *it = k;
    } else {
        it = _keys.insert(it, k);
    }
    const int index = int(it - _keys.begin());
    SmoothTangents();
    return index;
}

int AnimationCurve::AddKey(float time, float value) { return Insert({time, value, 0, 0, true}); }

int AnimationCurve::AddKey(float time, float value, float inTangent, float outTangent) {
    return Insert({time, value, inTangent, outTangent, false});
}

// Inner smooth keys take the slope between their neighbours: (0,0) and (2,4) give 2. End keys get
// 0.
void AnimationCurve::SmoothTangents() {
    const int n = int(_keys.size());
    for (int i = 0; i < n; ++i) {
        Key& k = _keys[i];
        if (!k.smooth) continue;
        float slope = 0;
        if (n > 1 && i > 0 && i < n - 1) {
            const Key& a = _keys[i - 1];
            const Key& b = _keys[i + 1];
            slope = (b.value - a.value) / (b.time - a.time);
        }
        k.inTangent = k.outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // The range checks above guarantee a key on both sides of t.
    auto it =
        std::upper_bound(_keys.begin(), _keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float u = (t - a.time) / dt;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are per unit of time, hence the scaling by dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
