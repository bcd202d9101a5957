/*
 * Checks ParseIsoDateTime and FormatIsoDateTime against fixed epoch seconds. Text without a zone
 * is read in the local time zone, so the tests that depend on it pin the zone with ScopedTimeZone
 * and give the same result on any machine. The parser does not throw on bad text here: it returns
 * ok as false with a reason. The last test feeds the formatter's output back to the parser.
 */
#include "engine/app/IsoDateTime.h"

#include "engine/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

using std::chrono::system_clock;
using test::ScopedTimeZone;

TEST(IsoDateTimeTest, ReadsLocalAndZonedTimes) {
    // POSIX zone strings count hours west of Greenwich as positive, so ICT-7 is seven hours ahead
    // of UTC. Local 19:34:56 is therefore 12:34:56 UTC, which is 1709210096.
    ScopedTimeZone zone("ICT-7");
    struct Case {
        const char* text;
        std::time_t expected;
    };
    // The zoned rows ignore the local zone: 14:34:56 less 2:00 and 07:04:56 plus 5:30 both give
    // 12:34:56 UTC. Leaving out the seconds means zero, hence 56 less in the third row. Midnight
    // on March 1 at +14 is 10:00 UTC on February 29, a day earlier.
    for (const Case& c : {Case{"2024-02-29T19:34:56", 1709210096}, Case{"2024-02-29 19:34:56", 1709210096},
                          Case{"2024-02-29T19:34", 1709210040}, Case{"2024-02-29T12:34:56Z", 1709210096},
                          Case{"2024-02-29T14:34:56+02:00", 1709210096}, Case{"2024-02-29T07:04:56-0530", 1709210096},
                          Case{"2024-03-01T00:00:00+14", 1709200800}, Case{"2027-01-31T23:59:00", 1801414740}}) {
        SCOPED_TRACE(c.text);
        const IsoDateTimeParse r = ParseIsoDateTime(c.text);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.time, system_clock::from_time_t(c.expected));
    }
}

TEST(IsoDateTimeTest, RefusesWhatIsNoDateOrOutOfRangeWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Text of the wrong shape gets the general reason, including a trailing space or a fraction of
    // a second. Text of the right shape with a bad value gets a reason quoting that value, such as
    // day 29 in February 2027, which is no leap year.
    for (const Case& c : {Case{"", "expected a date"}, Case{"tomorrow", "expected a date"},
                          Case{"2027-01-31", "expected a date"}, Case{"2027-1-31T10:00:00", "expected a date"},
                          Case{"2027-01-31T10:00:00 ", "expected a date"}, Case{"2027-01-31T10:00:00.5", "expected a date"},
                          Case{"2027-01-31T10:00:00Zx", "expected a date"}, Case{"2027-13-01T00:00:00", "month 13"},
                          Case{"2027-00-10T00:00:00", "month 00"}, Case{"2027-02-29T00:00:00", "no day 29"},
                          Case{"2027-04-31T00:00:00", "no day 31"}, Case{"2027-01-31T24:00:00", "hour 24"},
                          Case{"2027-01-31T23:60:00", "minute 60"}, Case{"2027-01-31T23:59:60", "second 60"},
                          Case{"1969-12-31T23:59:59", "year 1969"}, Case{"0001-01-01T00:00:00", "year 1"},
                          Case{"2027-01-31T10:00:00+15:00", "zone offset"}}) {
        SCOPED_TRACE(c.text);
        const IsoDateTimeParse r = ParseIsoDateTime(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
    EXPECT_TRUE(ParseIsoDateTime("2028-02-29T00:00:00").ok) << "a leap day";
}

TEST(IsoDateTimeTest, WhatIsWrittenReadsBackToTheSameSecond) {
    for (const char* tz : {"UTC0", "ICT-7", "EST5"}) {
        SCOPED_TRACE(tz);
        ScopedTimeZone zone(tz);
        // A whole minute, 16:59:00 UTC. The 700 milliseconds added below must be cut off, not
        // rounded up, or the text would read back one second late.
        const auto t = system_clock::from_time_t(1801673940);
        const std::string text = FormatIsoDateTime(t + std::chrono::milliseconds(700));
        // The 19 characters are the date, one separator and the time to the second, with no zone
        // suffix. Reading back works because the parser runs under the same local zone.
        EXPECT_EQ(text.size(), 19u) << text;
        EXPECT_EQ(ParseIsoDateTime(text).time, t) << text;
    }
}

}  // namespace
}  // namespace engine
