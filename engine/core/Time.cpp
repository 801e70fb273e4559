#include "engine/core/Time.h"

#include <cstdio>
#include <ctime>

#include "engine/core/World.h"

namespace engine {

void Clock::Advance(float realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;
    unscaledDeltaTime = std::min(realDelta, maximumDeltaTime);
    unscaledTime += unscaledDeltaTime;
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    ++frameCount;
}

WallTime Clock::UtcNow() const {
    if (_fixed)
        return _fixedWall + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(unscaledTime - _fixedAtUnscaled));
    return std::chrono::system_clock::now();
}

long Clock::LocalOffsetSeconds() const {
    if (_fixed) return 0;
    std::time_t now = std::time(nullptr);
    std::tm local{}, utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    return long(timegm(&local) - timegm(&utc));
}

std::int64_t Clock::MonotonicMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + _monotonicSkew;
}

bool Clock::ParseIso8601(const std::string& text, WallTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    out = std::chrono::system_clock::from_time_t(timegm(&tm));
    return true;
}

std::string Clock::FormatIso8601(WallTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

namespace Time {
float time() { return World::Current().clock.time; }
float unscaledTime() { return World::Current().clock.unscaledTime; }
float deltaTime() { return World::Current().clock.deltaTime; }
float unscaledDeltaTime() { return World::Current().clock.unscaledDeltaTime; }
float timeScale() { return World::Current().clock.timeScale; }
void SetTimeScale(float scale) { World::Current().clock.timeScale = scale < 0 ? 0 : scale; }
std::uint64_t frameCount() { return World::Current().clock.frameCount; }
WallTime UtcNow() { return World::Current().clock.UtcNow(); }
WallTime Now() { return World::Current().clock.LocalNow(); }
}  // namespace Time

}  // namespace engine
