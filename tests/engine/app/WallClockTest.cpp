/*
 * Checks WallClock's conversions between time points and calendar fields, and the FakeWallClock
 * that stands in for the real clock. While a fake exists, WallClock::Now returns its time, which
 * moves when the test sets or advances it. Local conversions depend on the process time zone, so
 * ScopedTimeZone pins it first.
 */
#include "engine/app/FakeWallClock.h"
#include "engine/app/WallClock.h"

#include "engine/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace engine {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

using test::ScopedTimeZone;

TEST(WallClockTest, FakeClockDrivesNowUntilItIsDestroyed) {
    {
        FakeWallClock clock(system_clock::from_time_t(1709210096));
        EXPECT_EQ(WallClock::Now(), system_clock::from_time_t(1709210096));
        clock.Advance(90min);
        EXPECT_EQ(WallClock::Now(), system_clock::from_time_t(1709210096 + 5400));
        clock.Advance(-24h);  // a user sets the clock back a day
        EXPECT_EQ(WallClock::Now(), system_clock::from_time_t(1709210096 + 5400 - 86400));
    }
    // The fake went out of scope above, so Now must follow the system clock again. The five
    // seconds allow for a slow machine between the two reads.
    EXPECT_LT(std::chrono::abs(WallClock::Now() - system_clock::now()), 5s);
}

TEST(WallClockTest, LocalDateFollowsTheTimeZone) {
    struct Case {
        const char* tz;
        std::time_t at;
        LocalDateTime expected;
    };
    // The last field is the weekday counted from Sunday as 0, so Thursday is 4. 1709251199 is
    // 23:59:59 UTC on February 29: seven hours ahead it is already Friday, March 1, five hours
    // behind still Thursday evening.
    for (const Case& c : {Case{"UTC0", 1709210096, {2024, 2, 29, 12, 34, 56, 4}},
                          Case{"ICT-7", 1709210096, {2024, 2, 29, 19, 34, 56, 4}},
                          Case{"ICT-7", 1709251199, {2024, 3, 1, 6, 59, 59, 5}},
                          Case{"EST5", 1709251199, {2024, 2, 29, 18, 59, 59, 4}}}) {
        SCOPED_TRACE(c.tz);
        ScopedTimeZone zone(c.tz);
        EXPECT_EQ(WallClock::ToLocal(system_clock::from_time_t(c.at)), c.expected);
        EXPECT_EQ(WallClock::FromLocal(c.expected), system_clock::from_time_t(c.at));
    }
}

TEST(WallClockTest, FractionsOfASecondStayInTheSecond) {
    ScopedTimeZone zone("UTC0");
    // This is 23:59:59.999 on December 31, 2024. Rounding to the nearest second would move it into
    // the next day and year.
    auto justBeforeMidnight = system_clock::from_time_t(1735689599) + 999ms;
    EXPECT_EQ(WallClock::ToLocal(justBeforeMidnight).day, 31);
    // One second before the epoch; a negative time must give 1969 and not fail or wrap.
    EXPECT_EQ(WallClock::ToUtc(system_clock::from_time_t(-1)).year, 1969);
}

TEST(WallClockTest, FakeClockSetByLocalDateCrossesTheYear) {
    ScopedTimeZone zone("ICT-7");
    FakeWallClock clock;
    clock.SetLocal(2024, 12, 31, 23, 59, 59);
    clock.Advance(1s);
    EXPECT_EQ(WallClock::Local(), (LocalDateTime{2025, 1, 1, 0, 0, 0, 3}));
    // Midnight on January 1 at seven hours ahead is 17:00 UTC on the day before.
    EXPECT_EQ(WallClock::ToUtc(WallClock::Now()).hour, 17);
}

}  // namespace
}  // namespace engine
