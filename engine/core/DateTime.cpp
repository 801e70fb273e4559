/*
 * Converts between a single tick count and calendar fields, text and the wall clock. Calendar work
 * goes through a day number: ticks are divided into days since year 1, shifted to the 1970 base
 * and split into year, month and day, while FromParts goes the opposite way. Parsing moves a
 * forward-only Scanner over the text and ends in FromParts, so parsed dates meet the same range
 * checks as dates built from numbers.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

constexpr std::int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;
// Added to a 1970-based day number, this gives days since 0001-01-01, where the tick count starts;
// subtracting it goes back.
constexpr std::int64_t kDaysFrom0001To1970 = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // lets one formula give the start of each month.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: era 4, yoe 369, doy 306 and doe 135080, so 584388 +
    // 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps day 146096, the leap day
    // that closes an era, in year 399 instead of 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year; hence the added year in the result.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; FromParts tests it before calling.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A small cursor over the text being parsed.
class Scanner {
public:
    explicit Scanner(std::string_view t) : _t(t) {}
    bool AtEnd() const { return _i >= _t.size(); }
    // The '\0' at the end is no digit, blank or separator, so the reading loops stop there without
    // a bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : _t[_i]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_i;
        return true;
    }
    void SkipBlanks() {
        while (Peek() == ' ' || Peek() == '\t') ++_i;
    }
    // Reads minDigits..maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        // Digits beyond maxDigits are left for the next step. The callers ask for four at most, so
        // v cannot overflow.
        int n = 0, v = 0;
        while (n < maxDigits && Peek() >= '0' && Peek() <= '9') {
            v = v * 10 + (Peek() - '0');
            ++_i;
            ++n;
        }
        out = v;
        return n >= minDigits;
    }
    // Reads a fraction after '.', as ticks (seven digits kept, the rest dropped).
    bool Fraction(std::int64_t& ticks) {
        int n = 0;
        ticks = 0;
        // The first digit is worth 1,000,000 ticks, so ".25" gives 2,500,000. After seven digits
        // the scale is 0 and further digits are consumed but add nothing.
        std::int64_t scale = DateTime::kTicksPerSecond / 10;
        while (Peek() >= '0' && Peek() <= '9') {
            ticks += (Peek() - '0') * scale;
            scale /= 10;
            ++_i;
            ++n;
        }
        return n > 0;
    }
    bool TakeWordIgnoringCase(std::string_view w) {
        if (_t.size() - _i < w.size()) return false;
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "pm" and "PM" match.
        for (std::size_t k = 0; k < w.size(); ++k)
            if ((_t[_i + k] | 0x20) != (w[k] | 0x20)) return false;
        _i += w.size();
        return true;
    }

private:
    std::string_view _t;
    std::size_t _i = 0;
};

struct Clock24 {
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
};

// "H:mm[:ss[.f]]", then an optional AM/PM when `allowMeridiem`.
bool ParseTime(Scanner& s, bool allowMeridiem, Clock24& out) {
    if (!s.Number(1, 2, out.hour) || !s.Take(':') || !s.Number(2, 2, out.minute)) return false;
    if (s.Take(':')) {
        if (!s.Number(2, 2, out.second)) return false;
        if (s.Take('.') && !s.Fraction(out.fraction)) return false;
    }
    if (!allowMeridiem) return true;
    s.SkipBlanks();
    const bool am = s.TakeWordIgnoringCase("AM");
    const bool pm = !am && s.TakeWordIgnoringCase("PM");
    if (am || pm) {
        if (out.hour < 1 || out.hour > 12) return false;
        // The remainder turns 12 AM into hour 0 and keeps 12 PM at 12, while 1 PM becomes 13.
        out.hour = out.hour % 12 + (pm ? 12 : 0);
    }
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysFrom0001To1970;
    return DateTime(days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond);
}

DateTime DateTime::FromWallTime(WallTime t) {
    // 100-ns units since 1970 always fit: the wall clock's own range is far inside ours.
    const auto since1970 = std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
    return DateTime().Add(Ticks(kUnixEpochTicks + since1970));
}

WallTime DateTime::ToWallTime() const {
    using Wall = WallTime::duration;
    const std::int64_t since1970 = _ticks - kUnixEpochTicks;  // in 100 ns
    constexpr std::int64_t perTick = std::ratio_divide<Ticks::period, Wall::period>::num;
    constexpr std::int64_t lo = std::numeric_limits<Wall::rep>::min() / perTick;
    constexpr std::int64_t hi = std::numeric_limits<Wall::rep>::max() / perTick;
    // The limits were divided by perTick beforehand, so the multiplication below cannot overflow.
    if (since1970 <= lo) return WallTime::min();
    if (since1970 >= hi) return WallTime::max();
    return WallTime(Wall(since1970 * perTick));
}

// Ticks are never negative, so the division rounds down to the whole day.
int DateTime::Year() const { return CivilFromDays(_ticks / kTicksPerDay - kDaysFrom0001To1970).year; }
int DateTime::Month() const { return CivilFromDays(_ticks / kTicksPerDay - kDaysFrom0001To1970).month; }
int DateTime::Day() const { return CivilFromDays(_ticks / kTicksPerDay - kDaysFrom0001To1970).day; }

int DateTime::DayOfYear() const {
    const std::int64_t days = _ticks / kTicksPerDay - kDaysFrom0001To1970;
    return int(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const { return int((_ticks / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday

DateTime DateTime::Add(Ticks delta) const {
    const std::int64_t d = delta.count();
    // The delta is compared with the room left because adding first could overflow.
    if (d > 0 && d > kMaxTicks - _ticks) return MaxValue();
    if (d < 0 && d < -_ticks) return MinValue();
    return DateTime(_ticks + d);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN would pass both range tests below, and converting it to an integer is undefined.
    if (std::isnan(seconds)) return *this;
    // Beyond 2^53 ticks, about 28 years, a double cannot hold every tick, so a longer step may
    // land slightly off.
    const double ticks = std::round(seconds * double(kTicksPerSecond));
    if (ticks >= double(kMaxTicks)) return MaxValue();  // any start plus the whole range is past the end
    if (ticks <= -double(kMaxTicks)) return MinValue();
    return Add(Ticks(std::int64_t(ticks)));
}

std::string DateTime::ToInvariantString() const {
    const Civil c = CivilFromDays(_ticks / kTicksPerDay - kDaysFrom0001To1970);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
    Scanner s(text);
    s.SkipBlanks();
    int first = 0, year = 0, month = 0, day = 0;
    Clock24 time;
    // This may be a month or a year; the separator after it decides. A month such as 2024 is
    // refused by FromParts.
    if (!s.Number(1, 4, first)) return std::nullopt;
    if (s.Take('/')) {  // month/day/year
        month = first;
        if (!s.Number(1, 2, day) || !s.Take('/') || !s.Number(4, 4, year)) return std::nullopt;
        s.SkipBlanks();
        if (!s.AtEnd() && !ParseTime(s, true, time)) return std::nullopt;
    } else if (s.Take('-')) {  // year-month-day
        year = first;
        if (!s.Number(2, 2, month) || !s.Take('-') || !s.Number(2, 2, day)) return std::nullopt;
        if (s.Take('T') || s.Take(' ')) {
            s.SkipBlanks();
            if (!ParseTime(s, false, time)) return std::nullopt;
            // The Z is accepted but changes nothing, as the type holds no time zone.
            s.Take('Z');
        }
    } else {
        return std::nullopt;
    }
    s.SkipBlanks();
    if (!s.AtEnd()) return std::nullopt;
    auto d = FromParts(year, month, day, time.hour, time.minute, time.second);
    if (!d) return std::nullopt;
    // The fraction is at most 9,999,999 ticks, so it stays within its second and cannot pass
    // kMaxTicks.
    return DateTime(d->_ticks + time.fraction);
}

}  // namespace engine
