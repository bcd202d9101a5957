/*
 * Checks a date and time kept in whole seconds, from year 1 to the end of year 9999. Values are
 * built from parts or from text and compared through their text form, their calendar fields and
 * arithmetic in seconds. FromParts and Parse both return an optional, which is empty for a refused
 * text. The test of the current time sets a fake wall clock, so its answers are fixed.
 */
#include "data/DateTime.h"

#include "engine/app/FakeWallClock.h"

#include <gtest/gtest.h>

namespace reef {
namespace {

TEST(DateTimeTest, TextRoundTripsExactly) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* text;
    };
    // The cases include both ends of the range, a leap day and a date before 1970.
    for (const Case& c : {Case{1, 1, 1, 0, 0, 0, "0001-01-01T00:00:00"},
                          Case{2026, 12, 23, 14, 5, 9, "2026-12-23T14:05:09"},
                          Case{2024, 2, 29, 23, 59, 59, "2024-02-29T23:59:59"},
                          Case{1969, 12, 31, 12, 0, 0, "1969-12-31T12:00:00"},
                          Case{9999, 12, 31, 23, 59, 59, "9999-12-31T23:59:59"}}) {
        SCOPED_TRACE(c.text);
        std::optional<DateTime> t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->ToString(), c.text);
        EXPECT_EQ(DateTime::Parse(c.text), t);
        engine::LocalDateTime local = t->ToLocal();
        EXPECT_EQ(local.year, c.y);
        EXPECT_EQ(local.month, c.mo);
        EXPECT_EQ(local.day, c.d);
        EXPECT_EQ(local.hour, c.h);
        EXPECT_EQ(local.minute, c.mi);
        EXPECT_EQ(local.second, c.s);
    }
}

TEST(DateTimeTest, MinimumDateIsYearOneAndTheDefault) {
    EXPECT_EQ(DateTime(), DateTime::MinValue());
    EXPECT_TRUE(DateTime::MinValue().IsMinValue());
    EXPECT_EQ(DateTime::MinValue().Year(), 1);
    EXPECT_EQ(DateTime::Parse("0001-01-01T00:00:00"), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31T23:59:59");
}

TEST(DateTimeTest, ParseRefusesEverythingButThePattern) {
    // Besides other layouts, the list has well-formed texts with impossible values, such as 29
    // February 2025, month 13, hour 24 and year 0.
    for (const char* text : {"", "garbage", "2026-12-23", "2026-12-23 14:05:09", "2026-12-23T14:05:09Z",
                             "2026-12-23T14:05:09.5", " 2026-12-23T14:05:09", "2026-1-23T14:05:09",
                             "2026-02-30T00:00:00", "2025-02-29T00:00:00", "2026-13-01T00:00:00",
                             "2026-12-23T24:00:00", "2026-12-23T23:60:00", "0000-01-01T00:00:00",
                             "12/23/2026 2:05:09 PM", "2026-12-23T14:05:0x"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTime::Parse(text), std::nullopt);
    }
}

TEST(DateTimeTest, DifferencesDaysOfWeekAndClamping) {
    DateTime a = *DateTime::FromParts(2024, 12, 31, 23, 0, 0);
    DateTime b = *DateTime::FromParts(2025, 1, 1, 1, 30, 15);
    // From 23:00:00 to 01:30:15 across the year's end: 7200 + 1800 + 15 = 9015 seconds, the number
    // added back below.
    EXPECT_EQ((b - a).count(), 2 * 3600 + 30 * 60 + 15);
    EXPECT_EQ((a - b).count(), -(2 * 3600 + 30 * 60 + 15));
    EXPECT_EQ(a.AddSeconds(9015), b);
    EXPECT_LT(a, b);
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), 1);  // 0001-01-01 was a Monday
    EXPECT_EQ(DateTime::FromParts(2024, 1, 15)->DayOfWeek(), 1);
    EXPECT_EQ(DateTime::FromParts(2026, 12, 23)->DayOfWeek(), 3);
    // Results stop at the ends of the range; a plain addition of INT64_MAX could overflow.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-5), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(INT64_MAX), DateTime::MaxValue());
}

TEST(DateTimeTest, NowFollowsTheWallClockToTheSecond) {
    engine::FakeWallClock clock;
    clock.SetLocal(2026, 12, 23, 14, 5, 9);
    // The 700 ms are cut off, not rounded up to second 10.
    clock.Advance(std::chrono::milliseconds(700));
    EXPECT_EQ(DateTime::Now().ToString(), "2026-12-23T14:05:09");
    clock.Advance(std::chrono::hours(10));
    EXPECT_EQ(DateTime::Now().ToString(), "2026-12-24T00:05:09");
}

}  // namespace
}  // namespace reef
