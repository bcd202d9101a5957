// The event log's JSON text writer: escapes, bytes that are not UTF-8, and numbers that keep
// their kind.

#include "platform/appsflyer/JsonText.h"

#include "platform/firebase/JsonTextCases.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine::standin::appsflyer {
namespace {

// Passes values to AppendJsonString and AppendJsonNumber, compares the text they produce byte for
// byte and has a JSON parser accept it. The string cases come from a shared table. Each case
// starts with a fresh string, because the writers append to whatever it already holds.
TEST(JsonTextTest, StringsAreEscapedAndAlwaysValid) {
    for (const auto& c : engine::testing::JsonStringCases()) {
        std::string out;
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, c.written);
        EXPECT_TRUE(engine::testing::ParsesAsJson(out)) << out;
    }
}

// A whole double keeps its ".0" so that it reads back as floating point. Infinity and NaN have no
// JSON form and become null.
TEST(JsonTextTest, FloatingPointNumbersStayFloatingPoint) {
    struct Case {
        double value;
        const char* written;
    };
    for (const Case& c : {Case{2.0, "2.0"}, Case{0.5, "0.5"}, Case{-1e300, "-1e+300"}, Case{1e21, "1e+21"},
                          Case{std::numeric_limits<double>::infinity(), "null"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "null"}}) {
        std::string out;
        AppendJsonNumber(out, c.value);
        EXPECT_EQ(out, c.written);
        EXPECT_TRUE(engine::testing::ParsesAsJson(out)) << out;
    }
    std::string out;
    AppendJsonNumber(out, std::int64_t(-42));
    EXPECT_EQ(out, "-42");
}

}  // namespace
}  // namespace engine::standin::appsflyer
