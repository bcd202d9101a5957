/*
 * Checks how log text is cut into entries and at which level each entry arrives. Tests that write
 * do so under a LogCapture and read the entries back from it, while the splitting table calls
 * FastLog::Split directly and compares byte sizes.
 */
#include "sdk/analytics/FastLog.h"

#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ambrix::FastLog;

std::vector<std::string> Texts(const engine::LogCapture& capture) {
    std::vector<std::string> out;
    for (const engine::LogEntry& entry : capture.Entries()) out.push_back(entry.text);
    return out;
}

TEST(FastLogTest, LongTextIsSplitInto900UnitEntries) {
    engine::LogCapture capture;
    std::string text;
    // The letters repeat every 26 and 900 is not a multiple of 26, so a lost, doubled or swapped
    // piece breaks the joined comparison below.
    for (int i = 0; i < 2000; ++i) text += static_cast<char>('a' + i % 26);
    FastLog::Info(text);
    std::vector<std::string> texts = Texts(capture);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].size(), 900u);
    EXPECT_EQ(texts[1].size(), 900u);
    EXPECT_EQ(texts[2].size(), 200u);
    EXPECT_EQ(texts[0] + texts[1] + texts[2], text);
}

TEST(FastLogTest, SplitCountsUtf16Units) {
    struct Case {
        std::string text;
        std::vector<std::size_t> entryBytes;
    };
    const std::string e = "\xC3\xA9";            // one unit, two bytes
    const std::string fish = "\xF0\x9F\x90\x9F";  // two units, four bytes
    // The limit counts units but the expected sizes are bytes: 901 two-byte letters give 900 units
    // in 1800 bytes, then 2. After 898 x's the fish fills units 899 and 900, so that entry holds
    // 898 + 4 = 902 bytes. Empty text still yields one empty entry.
    const std::vector<Case> cases = {
        {"", {0}},
        {std::string(900, 'x'), {900}},
        {std::string(901, 'x'), {900, 1}},
        {[&] { std::string s; for (int i = 0; i < 901; ++i) s += e; return s; }(), {1800, 2}},
        // 899 units, then a character of two units that must not be cut.
        {std::string(899, 'x') + fish + "y", {899, 5}},
        {std::string(898, 'x') + fish + "y", {902, 1}},
        // Stray bytes count one unit each and are kept.
        {std::string(899, 'x') + "\xFF\x80", {900, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> sizes;
        for (std::string_view entry : FastLog::Split(c.text)) sizes.push_back(entry.size());
        EXPECT_EQ(sizes, c.entryBytes) << c.text.size();
    }
}

TEST(FastLogTest, BracesPrintAsThemselvesAtEachLevel) {
    engine::LogCapture capture;
    FastLog::Error("value {0} and {{x}} and }{");
    FastLog::Warn("{");
    FastLog::Info("}");
    FastLog::Debug("{1}");
    std::vector<engine::LogEntry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "value {0} and {{x}} and }{");
    EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(entries[1].text, "{");
    EXPECT_EQ(entries[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(entries[2].level, engine::LogLevel::Info);
    EXPECT_EQ(entries[3].text, "{1}");
    // Debug has no level of its own in the capture; it arrives as Info.
    EXPECT_EQ(entries[3].level, engine::LogLevel::Info);
}

TEST(FastLogTest, DebugWritesLongTextsAsOneEntry) {
    engine::LogCapture capture;
    // Through Info, 2000 characters become three entries; Debug does not split.
    FastLog::Debug(std::string(2000, 'd'));
    EXPECT_EQ(capture.Entries().size(), 1u);
}

}  // namespace
