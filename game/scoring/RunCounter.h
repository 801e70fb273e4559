#pragma once
// One counter of the run statistics. It reads and writes like an int (`stats.jumps++`,
// `stats.coins += 2`, `int n = stats.rolls;`), and every write goes through the hook its owner
// installed, which is where the counter's mission reports live. A masked counter keeps its value
// XOR-ed with a key that changes on every write, so the clear value never sits in memory.
// Sums are formed in 64 bits; what does not fit 32 bits follows the counter's overflow rule.
#include <cstdint>
#include <functional>

class RunCounter {
public:
    enum Flags : unsigned {
        Plain = 0,
        Masked = 1,          // value kept masked in memory
        NonNegative = 2,     // a negative value is stored as 0
        OverflowToZero = 4,  // a value beyond the 32-bit range is stored as 0 (else it is clamped)
    };
    using WriteHook = std::function<void(int value)>;

    explicit RunCounter(unsigned flags = Plain);
    RunCounter(const RunCounter&) = delete;
    RunCounter& operator=(const RunCounter&) = delete;

    int value() const { return int(std::uint32_t(_stored) ^ _key); }
    operator int() const { return value(); }

    // Stores the value (after the counter's rules) and runs the write hook.
    void Set(std::int64_t v);
    // Stores without running the hook.
    void SetQuietly(std::int64_t v);
    void SetWriteHook(WriteHook hook) { _hook = std::move(hook); }

    RunCounter& operator=(std::int64_t v) {
        Set(v);
        return *this;
    }
    RunCounter& operator+=(std::int64_t n) {
        Set(std::int64_t(value()) + n);
        return *this;
    }
    RunCounter& operator-=(std::int64_t n) {
        Set(std::int64_t(value()) - n);
        return *this;
    }
    RunCounter& operator++() { return *this += 1; }
    int operator++(int) {
        const int old = value();
        *this += 1;
        return old;
    }

    // The raw stored word, for tests that check the masking.
    std::int32_t storedBits() const { return _stored; }

private:
    int Normalise(std::int64_t v) const;
    void Store(int v);

    unsigned _flags;
    std::int32_t _stored = 0;
    std::uint32_t _key = 0;
    std::uint32_t _keyState;
    WriteHook _hook;
};
