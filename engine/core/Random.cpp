/*
 * Produces repeatable numbers: Seed expands one seed into two state words, NextBits advances them,
 * and NextUnit turns the bits into the fraction that the ranges scale. Forced values enter at
 * NextUnit and leave the generator's state untouched.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    _seed = seed;
    std::uint64_t x = seed;
    // The two words always differ, so the state is never all zero, which xorshift could not leave.
    _state[0] = SplitMix(x);
    _state[1] = SplitMix(x);
    _forced.clear();
}

std::uint64_t Random::NextBits() {
    // xorshift128+
    std::uint64_t s1 = _state[0];
    const std::uint64_t s0 = _state[1];
    _state[0] = s0;
    s1 ^= s1 << 23;
    _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return _state[1] + s0;
}

double Random::NextUnit() {
    if (!_forced.empty()) {
        double v = _forced.front();
        _forced.pop_front();
        return v < 0 ? 0 : (v >= 1 ? std::nextafter(1.0, 0.0) : v);
    }
    // The top 53 bits fill a double's precision, so the largest result is still below 1.
    return double(NextBits() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const int v = a + int(NextUnit() * double(b - a));
    return v >= b ? b - 1 : v;
}

int Random::RangeInclusive(int a, int b) {
    if (b < a) std::swap(a, b);
    return Range(a, b + 1);
}

float Random::Range(float a, float b) {
    // Inclusive of both ends: the unit draw is stretched over [0, 1].
    const double u = NextUnit() * (9007199254740992.0 / 9007199254740991.0);
    return float(a + (b - a) * std::min(u, 1.0));
}

float Random::RangeHalfOpen(float a, float b) {
    float v = float(a + (b - a) * NextUnit());
    // Rounding to float can land on b, so step back to the nearest float towards a.
    return (b > a && v >= b) ? std::nextafter(b, a) : v;
}

float Random::value() { return Range(0.f, 1.f); }

Vector3 Random::insideUnitSphere() {
    // Draws points in the surrounding cube until one falls inside the sphere; after 32 misses the
    // centre is returned.
    for (int i = 0; i < 32; ++i) {
        Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
    return Vector3(0);
}

}  // namespace engine
