#pragma once
// Seedable random numbers with the ranges the game uses. Draws can be forced: a test queues values in
// [0, 1) that the next draws consume instead of the generator, so any branch can be reached on purpose.
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return _seed; }

    // Integer in [a, b) (a when b <= a).
    int Range(int a, int b);
    // Integer in [a, b].
    int RangeInclusive(int a, int b);
    // Float in [a, b] (inclusive, as the engine's float range is).
    float Range(float a, float b);
    // Float in [a, b).
    float RangeHalfOpen(float a, float b);
    // Float in [0, 1].
    float value();
    Vector3 insideUnitSphere();

    // Queue a value in [0, 1) for the next draw (each draw consumes one).
    void Force(double unit) { _forced.push_back(unit); }
    void ClearForced() { _forced.clear(); }

private:
    double NextUnit();  // [0, 1)
    std::uint64_t NextBits();
    std::uint64_t _seed = 1;
    std::uint64_t _state[2]{};
    std::deque<double> _forced;
};

}  // namespace engine
