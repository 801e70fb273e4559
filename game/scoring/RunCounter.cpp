/*
 * Applies a counter's range rules, stores the result masked or plain, and then runs the owner's
 * hook. Both setters share the first two steps; only Set goes on to the hook.
 */
#include "game/scoring/RunCounter.h"

#include <limits>

// The lowest bit is forced on because xorshift never leaves a zero state, which would keep every
// key at 0.
RunCounter::RunCounter(unsigned flags)
    : _flags(flags), _keyState(std::uint32_t(reinterpret_cast<std::uintptr_t>(this) >> 4) | 1u) {
    Store(0);
}

int RunCounter::Normalise(std::int64_t v) const {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (v > hi || v < lo) {
        // Without this flag the value is clamped: 3000000000 becomes 2147483647.
        if (_flags & OverflowToZero) return 0;
        v = v > hi ? hi : lo;
    }
    if ((_flags & NonNegative) && v < 0) return 0;
    return int(v);
}

void RunCounter::Store(int v) {
    if (_flags & Masked) {
        // xorshift32: a fresh key for every write
        _keyState ^= _keyState << 13;
        _keyState ^= _keyState >> 17;
        _keyState ^= _keyState << 5;
        _key = _keyState;
    } else {
        _key = 0;
    }
    _stored = std::int32_t(std::uint32_t(v) ^ _key);
}

void RunCounter::Set(std::int64_t v) {
    const int stored = Normalise(v);
    Store(stored);
    // Runs after the store and gets the adjusted value, so a hook that reads the counter sees the
    // same number.
    if (_hook) _hook(stored);
}

void RunCounter::SetQuietly(std::int64_t v) { Store(Normalise(v)); }
