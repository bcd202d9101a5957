// The console and its file stay bounded whatever the game quotes into them.

#include "engine/app/AppTestSupport.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The loop quotes 100000 two-byte characters, and the fixed text around them adds 20 bytes, hence
// the 200020 the cut line must report. The 64 bytes above the limit leave room for that note.
TEST(LogTest, AHugeLineIsCutWithItsSizeAndWholeCharacters) {
    LogCapture log(true);
    // Two-byte characters, so a cut in the middle of one would show.
    std::string quoted;
    for (int i = 0; i < 100000; ++i) quoted += "ư";
    Log::Warning("legacy item holds \"{}\"", quoted);
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string text = log.Entries()[0].text;
    EXPECT_LE(text.size(), Log::kMaxLineBytes + 64);
    EXPECT_NE(text.find("200020 bytes in all"), std::string::npos) << text.substr(text.size() - 60);
    const size_t cut = text.find("...");
    ASSERT_NE(cut, std::string::npos);
    // The kept part of the quoted text runs from the opening quote to the dots. Each character
    // takes two bytes, so an odd length would mean that half of one was left behind.
    EXPECT_EQ((cut - std::string("legacy item holds \"").size()) % 2, 0u) << "a character was split";
}

TEST(LogTest, TheFileMovesToOneOldCopyWhenFull) {
    test::TempFolder tmp;
    const std::string file = tmp / "reefshot.log";
    // The 400 lines hold over 80000 bytes, about five times this limit, so the file fills up more
    // than once. That is what shows that a later move replaces the old copy and does not add a
    // second one.
    constexpr std::size_t kLimit = 16 * 1024;
    Log::OpenFile(file, kLimit);
    {
        LogCapture quiet(true);
        for (int i = 0; i < 400; ++i) Log::Info("line {} {}", i, std::string(200, 'x'));
    }
    Log::Flush();
    Log::OpenFile("");
    EXPECT_LE(fs::file_size(file), kLimit);
    ASSERT_TRUE(fs::exists(tmp / "reefshot.1.log"));
    EXPECT_LE(fs::file_size(tmp / "reefshot.1.log"), kLimit);
    EXPECT_FALSE(fs::exists(tmp / "reefshot.2.log"));
}

}  // namespace
}  // namespace engine
