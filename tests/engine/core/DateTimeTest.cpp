/*
 * Checks a date and time value that is one count of ticks, 10,000,000 to the second, starting at
 * zero on 1 January of year 1. Calendar parts and text are turned into ticks through calls that
 * give an empty optional for bad input, while arithmetic and wall-clock conversion clamp at the
 * ends of the range instead. The tests go from parts to ticks and back, then through text, then
 * through the system clock.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"

using engine::DateTime;

TEST(DateTimeTest, CalendarPartsAndTicks) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
        int dayOfYear, dayOfWeek;
    };
    // Day of year counts from 1, so 29 February 2000 is 31 + 29 = 60. Day of week has Monday as 1,
    // as on the very first day. The last row is the start of the final second, hence 9999999 ticks
    // below the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 1},
        {1970, 1, 1, 0, 0, 0, DateTime::kUnixEpochTicks, 1, 4},
        {2000, 2, 29, 12, 0, 0, 630874224000000000, 60, 2},
        {2016, 3, 7, 14, 5, 9, 635929563090000000, 67, 1},
        {9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - 9999999, 365, 5},
    };
    for (const Case& c : cases) {
        const auto t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(t) << c.y;
        EXPECT_EQ(t->ticks(), c.ticks) << c.y;
        EXPECT_EQ(t->Year(), c.y);
        EXPECT_EQ(t->Month(), c.mo);
        EXPECT_EQ(t->Day(), c.d);
        EXPECT_EQ(t->Hour(), c.h);
        EXPECT_EQ(t->Minute(), c.mi);
        EXPECT_EQ(t->Second(), c.s);
        EXPECT_EQ(t->DayOfYear(), c.dayOfYear) << c.y;
        EXPECT_EQ(t->DayOfWeek(), c.dayOfWeek) << c.y;
    }
    // Parts outside the calendar are refused, not carried over: hour 24 does not become the next
    // day, and 29 February needs a leap year.
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(2015, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2016, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1));
}

TEST(DateTimeTest, InvariantTextRoundTripsAndParsesTheOtherForms) {
    const auto t = *DateTime::FromParts(2016, 3, 7, 14, 5, 9);
    EXPECT_EQ(t.ToInvariantString(), "03/07/2016 14:05:09");
    EXPECT_EQ(DateTime().ToInvariantString(), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTime::ParseInvariant("01/01/0001 00:00:00"), DateTime());
    EXPECT_EQ(DateTime::ParseInvariant("12/31/9999 23:59:59")->Year(), 9999);
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"03/07/2016 14:05:09", true},
        {"3/7/2016 2:05:09 PM", true},
        {" 03/07/2016 14:05:09 ", true},
        {"2016-03-07T14:05:09Z", true},
        {"2016-03-07 14:05:09", true},
        {"3/7/2016 14:05:09", true},
        {"", false},
        {"garbage", false},
        {"13/07/2016 14:05:09", false},
        {"03/07/2016 25:05:09", false},
        {"03/07/2016 14:05:09 x", false},
        {"02/30/2016", false},
    };
    for (const Case& c : cases) {
        const auto p = DateTime::ParseInvariant(c.text);
        EXPECT_EQ(p.has_value(), c.ok) << c.text;
        // Texts of the same moment must agree with t whatever their form. The 2:05:09 PM row has
        // to come out as hour 14.
        if (c.ok && std::string(c.text).find("2016") != std::string::npos) {
            EXPECT_EQ(p->Date(), t.Date()) << c.text;
            EXPECT_EQ(p->Hour(), 14) << c.text;
        }
    }
    // Twelve AM is midnight, so the 12 has to become 0 and not stay as it is.
    EXPECT_EQ(DateTime::ParseInvariant("3/7/2016 12:00:00 AM")->Hour(), 0);
}

TEST(DateTimeTest, WallClockConversionClampsAndArithmeticSaturates) {
    const auto t = *DateTime::FromParts(2026, 12, 23, 10, 0, 0);
    EXPECT_EQ(DateTime::FromWallTime(t.ToWallTime()), t);
    // The count is for 10:00 UTC, so the conversion adds no local time zone.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(t.ToWallTime().time_since_epoch()).count(),
              1798020000);
    // Years 1 and 9999 lie beyond what WallTime can hold, so they land on its two ends and do not
    // wrap.
    EXPECT_EQ(DateTime().ToWallTime(), engine::WallTime::min());
    EXPECT_EQ(DateTime::MaxValue().ToWallTime(), engine::WallTime::max());
    EXPECT_EQ(DateTime().AddSeconds(-1), DateTime());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(t.AddHours(24), *DateTime::FromParts(2026, 12, 24, 10, 0, 0));
    // Subtracting two dates gives a duration whose count is in ticks, here one minute's worth.
    EXPECT_EQ((t.AddMinutes(1) - t).count(), 60 * DateTime::kTicksPerSecond);
}
