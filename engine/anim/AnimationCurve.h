#pragma once
// A key-framed curve of Hermite keys with in and out tangents. Outside its keys it holds the end
// values; an empty curve gives 0. AddKey(t, v) adds a smooth key (tangents from its neighbours).
#include <vector>

namespace engine {

class AnimationCurve {
public:
    struct Key {
        float time, value, inTangent, outTangent;
        bool smooth;
    };
    int AddKey(float time, float value);
    int AddKey(float time, float value, float inTangent, float outTangent);
    float Evaluate(float t) const;
    const std::vector<Key>& keys() const { return _keys; }
    int length() const { return int(_keys.size()); }
    void Clear() { _keys.clear(); }  // keeps the keys' room
    // Room for `keys` keys, so a curve rebuilt during a run reaches the heap once, ahead.
    void Reserve(std::size_t keys) { _keys.reserve(keys); }

private:
    int Insert(Key k);
    void SmoothTangents();
    std::vector<Key> _keys;
};

}  // namespace engine
