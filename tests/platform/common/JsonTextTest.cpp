// The event log's JSON text writer: escapes, bytes that are not UTF-8, and numbers that keep
// their kind.

#include "platform/common/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace engine::standin::common {
namespace {

TEST(JsonTextTest, StringsAreEscapedAndAlwaysValid) {
    struct Case {
        std::string text;
        std::string written;
    };
    // The explicit length 9 carries the text past its embedded zero byte; built from the bare
    // literal it would end after "nul".
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"quote \" and \\ back", R"("quote \" and \\ back")"},
        {"line\nfeed\ttab\r", R"("line\nfeed\ttab\r")"},
        {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
        {"c\xC3\xA1 \xF0\x9F\x90\x9F", "\"c\xC3\xA1 \xF0\x9F\x90\x9F\""},
        {"bad \xC3 byte \xFF", "\"bad \xEF\xBF\xBD byte \xEF\xBF\xBD\""},
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, c.written);
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
}

// 2.0 must not shrink to "2", or a reader would take it for an integer.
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
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
    std::string out;
    AppendJsonNumber(out, std::int64_t(-42));
    EXPECT_EQ(out, "-42");
}

}  // namespace
}  // namespace engine::standin::common
