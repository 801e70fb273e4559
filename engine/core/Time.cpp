/*
 * Keeps a world's time: each Advance counts one frame and moves the real and the scaled time on
 * together, and UtcNow follows the real one while the wall clock is fixed. ParseIso8601 and
 * FormatIso8601 convert between WallTime and UTC text through timegm and gmtime_r, so the
 * machine's time zone plays no part. The functions in Time go through World::Current(), so their
 * results follow whichever world is current.
 */
#include "engine/core/Time.h"

#include <cstdio>
#include <ctime>

#include "engine/core/World.h"

namespace engine {

void Clock::Advance(float realDelta) {
    // Written as a negation so that NaN, which fails the comparison, becomes 0 just as a negative
    // delta does.
    if (!(realDelta >= 0)) realDelta = 0;
    // With the default cap, a 2 second stall adds 1/3 to unscaledTime and, at timeScale 0.5, 1/6
    // to time.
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
    // Reading both broken-down times as UTC leaves their difference as the offset: 12:00 local
    // against 10:00 UTC gives 7200.
    return long(timegm(&local) - timegm(&utc));
}

std::int64_t Clock::MonotonicMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + _monotonicSkew;
}

namespace {
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; ParseIso8601 checks it before calling.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Reads exactly `digits` decimal digits at text[at].
bool Digits(const std::string& text, std::size_t at, int digits, int& out) {
    if (at + std::size_t(digits) > text.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[at + std::size_t(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}
}  // namespace

bool Clock::ParseIso8601(const std::string& text, WallTime& out) {
    // YYYY-MM-DD, optionally followed by THH:MM:SS and an optional Z (UTC either way). The clock
    // counts nanoseconds in 64 bits, so only the years 1678 to 2261 can be represented.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The order matters: the length is tested before text[4] and text[7] are read.
    if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d))
        return false;
    std::size_t at = 10;
    if (at < text.size() && text[at] == 'T') {
        if (!Digits(text, 11, 2, h) || text.size() < 19 || text[13] != ':' || !Digits(text, 14, 2, mi) ||
            text[16] != ':' || !Digits(text, 17, 2, s))
            return false;
        at = 19;
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    // Anything left over, such as fractional seconds or a +02:00 offset, rejects the text.
    if (at != text.size()) return false;
    if (y < 1678 || y > 2261 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59)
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
// A negative scale becomes 0, so game time can be stopped here but not reversed.
void SetTimeScale(float scale) { World::Current().clock.timeScale = scale < 0 ? 0 : scale; }
std::uint64_t frameCount() { return World::Current().clock.frameCount; }
WallTime UtcNow() { return World::Current().clock.UtcNow(); }
WallTime Now() { return World::Current().clock.LocalNow(); }
}  // namespace Time

}  // namespace engine
