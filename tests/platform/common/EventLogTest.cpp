// The stand-ins' event log as two SDKs use it: each keeps its own buffer and kept object, and
// both append whole batches to the one events.jsonl.

#include "platform/common/EventLog.h"

#include "engine/core/GameObject.h"
#include "platform/firebase/StandinTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine::standin::common {
namespace {

using EventLogTest = engine::testing::EngineTest;

// Appends lines to EventLog objects, flushes them and reads back the one file that
// EventLog::FilePath names. Lines wait in each object's own buffer until its Flush, so the file's
// order follows the flushes and not the Append calls: second flushes first here, and its line
// leads. With a size limit set, a full file moves aside to a ".1" copy.
TEST_F(EventLogTest, EachSdkBuffersItsOwnLinesAndTheFileGetsWholeBatches) {
    EventLog first("first");
    EventLog second("second");
    first.Append({{"sdk", "first"}, {"n", 1}});
    second.Append({{"sdk", "second"}, {"n", 1}});
    first.Append({{"sdk", "first"}, {"n", 2}});
    EXPECT_NE(GameObject::Find("[first event log]"), nullptr);
    EXPECT_NE(GameObject::Find("[second event log]"), nullptr);
    EXPECT_EQ(first.BufferedCount(), 2u);
    EXPECT_EQ(second.BufferedCount(), 1u);

    ASSERT_TRUE(second.Flush());
    EXPECT_EQ(first.BufferedCount(), 2u) << "one SDK's flush leaves the other's lines waiting";
    ASSERT_TRUE(first.Flush());

    const auto lines = engine::testing::ReadJsonLines(EventLog::FilePath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["sdk"], "second");
    EXPECT_EQ(lines[1]["sdk"], "first");
    EXPECT_EQ(lines[1]["n"], 1);
    EXPECT_EQ(lines[2]["n"], 2);
}

// Forty batches of five lines, each with 60 bytes of padding, come to more than 12000 bytes, so a
// 4096-byte limit forces more than one move.
TEST_F(EventLogTest, AFullFileMovesToOneOldCopyAndTheTwoStayBounded) {
    constexpr std::size_t kLimit = 4096;
    EventLog log("firebase");
    log.SetMaxFileBytes(kLimit);
    const std::string path = EventLog::FilePath();
    for (int batch = 0; batch < 40; ++batch) {
        for (int n = 0; n < 5; ++n) log.Append({{"sdk", "firebase"}, {"batch", batch}, {"pad", std::string(60, 'x')}});
        ASSERT_TRUE(log.Flush());
        EXPECT_LE(std::filesystem::file_size(path), kLimit);
    }
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kLimit);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    // Whole lines in both, and the newest batch is in the current file.
    const auto current = engine::testing::ReadJsonLines(path);
    const auto old = engine::testing::ReadJsonLines(path + ".1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(current.back()["batch"], 39);
    // For whole numbers this means the last old batch is not later than the first current one;
    // equal numbers pass.
    EXPECT_LT(old.back()["batch"].get<int>(), current.front()["batch"].get<int>() + 1);
}

}  // namespace
}  // namespace engine::standin::common
