#pragma once
// A vector curve: three Hermite key curves (x, y, z). Outside its keys it holds the end values; an
// empty curve gives 0.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

class Curve {
public:
    void AddKey(float t, const engine::Vector3& v) {
        x.AddKey(t, v.x);
        y.AddKey(t, v.y);
        z.AddKey(t, v.z);
    }
    void AddKey(float t, const engine::Vector3& v, const engine::Vector3& inTangent,
                const engine::Vector3& outTangent) {
        x.AddKey(t, v.x, inTangent.x, outTangent.x);
        y.AddKey(t, v.y, inTangent.y, outTangent.y);
        z.AddKey(t, v.z, inTangent.z, outTangent.z);
    }
    engine::Vector3 Evaluate(float t) const { return {x.Evaluate(t), y.Evaluate(t), z.Evaluate(t)}; }
    void Clear() {
        x.Clear();
        y.Clear();
        z.Clear();
    }
    void Reserve(std::size_t keys) {
        x.Reserve(keys);
        y.Reserve(keys);
        z.Reserve(keys);
    }
    engine::AnimationCurve x, y, z;
};
