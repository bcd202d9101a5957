/*
 * Checks the time arithmetic behind waiting periods and the daily reset, with fixed instants
 * passed in as "now" so that no result depends on the real clock. DateTime::MinValue stands for
 * "never happened" throughout: it has no elapsed time, leaves nothing to wait for and makes a
 * reset due. A clock moved backwards must neither lengthen a wait nor trigger a reset.
 */
#include "data/ClockSpan.h"
#include "data/DailyReset.h"

#include <gtest/gtest.h>

namespace reef {
namespace {

// The result of FromParts is dereferenced unchecked, so the parts must form a real date.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return *DateTime::FromParts(y, mo, d, h, mi, s); }

TEST(ClockSpan, NeverCountsNothingAndABackwardClockCountsZero) {
    const DateTime now = At(2027, 1, 31, 23, 59, 0);
    EXPECT_FALSE(ElapsedSince(DateTime::MinValue(), now).has_value());
    EXPECT_EQ(ElapsedSince(now.AddSeconds(-125), now), 125);
    EXPECT_EQ(ElapsedSince(now.AddSeconds(3600), now), 0);
}

TEST(ClockSpan, CountDownsStayWithinTheirLength) {
    const DateTime now = At(2027, 1, 31, 23, 59, 0);
    struct Case {
        DateTime start;
        std::int64_t total, left;
    } cases[] = {
        {DateTime::MinValue(), 900, 0},      // never started: nothing to wait for
        {now, 900, 900},                     // just started
        {now.AddSeconds(-300), 900, 600},    // running
        {now.AddSeconds(-901), 900, 0},      // over
        {now.AddSeconds(86400), 900, 900},   // clock moved back a day: no longer than 900
        {now.AddSeconds(-10), -5, 0},        // a negative length
    };
    // The time left is the length minus the elapsed time, held between 0 and the length: 900 - 300
    // = 600, while 901 seconds gone give 0.
    for (const Case& c : cases) EXPECT_EQ(CountDownLeft(c.start, c.total, now), c.left) << c.start.ToString();
}

TEST(DailyReset, ABoundaryAtTheResetHourBetweenLastAndNow) {
    struct Case {
        DateTime last, now;
        bool due;
        const char* what;
    } cases[] = {
        {At(2027, 3, 4, 10), At(2027, 3, 4, 11, 59), false, "same day before the hour"},
        {At(2027, 3, 4, 10), At(2027, 3, 4, 12), true, "same day at the hour"},
        {At(2027, 3, 4, 13), At(2027, 3, 4, 23), false, "same day after the hour"},
        {At(2027, 3, 4, 13), At(2027, 3, 5, 11), false, "next day before the hour"},
        {At(2027, 3, 4, 13), At(2027, 3, 5, 12, 0, 1), true, "next day after the hour"},
        {At(2027, 1, 31, 13), At(2027, 2, 1, 12, 30), true, "31st to the 1st"},
        {At(2027, 1, 31, 13), At(2027, 2, 1, 9), false, "31st to the 1st before the hour"},
        {At(2027, 3, 4, 13), At(2027, 4, 4, 13), true, "a month later on the same day"},
        {At(2027, 3, 5, 13), At(2027, 3, 4, 13), false, "clock moved back"},
        {DateTime::MinValue(), At(2027, 3, 4, 1), true, "never reset"},
    };
    // With reset hour 12, a reset is due if a noon lies after last and not after now. From 13:00
    // on the 4th to 11:00 on the 5th there is none.
    for (const Case& c : cases) EXPECT_EQ(IsDailyResetDue(c.last, c.now, 12), c.due) << c.what;
}

TEST(DailyReset, BoundariesAroundAnInstant) {
    EXPECT_EQ(LastResetBoundary(At(2027, 3, 1, 5), 12), At(2027, 2, 28, 12));
    // An instant exactly on the boundary counts as already reset, so the next boundary is a full
    // day later.
    EXPECT_EQ(LastResetBoundary(At(2027, 3, 1, 12), 12), At(2027, 3, 1, 12));
    EXPECT_EQ(NextResetBoundary(At(2027, 3, 1, 12), 12), At(2027, 3, 2, 12));
    // 2028 is a leap year, so the day after 28 February is the 29th.
    EXPECT_EQ(NextResetBoundary(At(2028, 2, 28, 23), 0), At(2028, 2, 29, 0));
    EXPECT_EQ(NextResetBoundary(At(2027, 12, 31, 23), 30), At(2028, 1, 1, 23)) << "hour clamped to 23";
}

}  // namespace
}  // namespace reef
