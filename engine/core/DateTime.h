#pragma once
// A calendar date and time from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999, counted in
// 100-nanosecond ticks since the first instant. The wall clock (nanoseconds since 1970 in a 64-bit
// count) only reaches from 1677 to 2262, yet the save file stores 0001-01-01 as "never", so dates
// that are stored use this type. It carries no time zone: the caller knows whether it holds UTC or
// local time. Arithmetic saturates at both ends instead of wrapping.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Time.h"

namespace engine {

class DateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    constexpr DateTime() = default;  // 0001-01-01 00:00:00
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    // Nothing when the count lies outside the calendar's range.
    static std::optional<DateTime> FromTicks(std::int64_t ticks);
    // Nothing when a part is out of range (month 13, 30 February, hour 24, year 0 or 10000).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static DateTime FromWallTime(WallTime t);
    // Clamped to what the wall clock can hold (0001-01-01 becomes the wall clock's earliest instant).
    WallTime ToWallTime() const;

    std::int64_t ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(_ticks / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return int(_ticks / (60 * kTicksPerSecond) % 60); }
    int Second() const { return int(_ticks / kTicksPerSecond % 60); }
    int DayOfYear() const;  // 1 to 366
    int DayOfWeek() const;  // 0 Sunday to 6 Saturday
    DateTime Date() const { return DateTime(_ticks - _ticks % (86400 * kTicksPerSecond)); }

    DateTime Add(Ticks delta) const;  // saturates at MinValue and MaxValue
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400); }
    Ticks operator-(DateTime other) const { return Ticks(_ticks - other._ticks); }
    auto operator<=>(const DateTime&) const = default;

    // "MM/dd/yyyy HH:mm:ss", the culture-invariant general form (fractions are dropped).
    std::string ToInvariantString() const;
    // Reads the invariant forms: "M/d/yyyy[ H:mm[:ss[.fffffff]][ AM|PM]]" and
    // "yyyy-MM-dd[(T| )HH:mm[:ss[.fffffff]]][Z]", blanks around allowed. Nothing on anything else.
    static std::optional<DateTime> ParseInvariant(std::string_view text);

private:
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    std::int64_t _ticks = 0;
};

}  // namespace engine
