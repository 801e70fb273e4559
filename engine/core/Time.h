#pragma once
// The clock of a world: frame time, scaled game time, unscaled real time, the time scale, the wall
// clock (UTC and local) and a monotonic millisecond counter. Everything is injectable: a test or the
// --clock option fixes the wall clock; the headless back end steps a fixed frame time.
// Time:: static accessors read the current world's clock, so game code reads like the design.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    // Advances one frame of `realDelta` seconds of real time.
    void Advance(float realDelta);

    double time = 0;          // scaled game seconds since start (double: a float stops counting 1/60 steps)
    double unscaledTime = 0;  // real seconds since start
    float deltaTime = 0;      // scaled frame time
    float unscaledDeltaTime = 0;  // real frame time
    float timeScale = 1;
    float maximumDeltaTime = 1.f / 3;  // a stall never advances the game by more than this
    std::uint64_t frameCount = 0;

    // Wall clock: the system clock unless fixed. A fixed clock advances with unscaled time.
    WallTime UtcNow() const;
    void FixWallClock(WallTime t) {
        _fixedWall = t;
        _fixedAtUnscaled = unscaledTime;
        _fixed = true;
    }
    void ReleaseWallClock() { _fixed = false; }
    bool wallClockFixed() const { return _fixed; }
    // Offset of local time from UTC in seconds (fixed to 0 with a fixed clock, so runs reproduce).
    long LocalOffsetSeconds() const;
    WallTime LocalNow() const { return UtcNow() + std::chrono::seconds(LocalOffsetSeconds()); }

    // Milliseconds of a monotonic clock within this process (unaffected by wall-clock changes).
    std::int64_t MonotonicMilliseconds() const;
    // Moves the monotonic clock on (a test standing for time spent away from the app).
    void SkewMonotonic(std::int64_t ms) { _monotonicSkew += ms; }

    // Parses "2026-12-23T10:00:00Z" (seconds and Z optional); false on a bad text.
    static bool ParseIso8601(const std::string& text, WallTime& out);
    static std::string FormatIso8601(WallTime t);

private:
    bool _fixed = false;
    WallTime _fixedWall{};
    double _fixedAtUnscaled = 0;
    std::int64_t _monotonicSkew = 0;
};

namespace Time {
float time();
float unscaledTime();
float deltaTime();
float unscaledDeltaTime();
float timeScale();
void SetTimeScale(float scale);
std::uint64_t frameCount();
WallTime UtcNow();
WallTime Now();  // local
}  // namespace Time

}  // namespace engine
