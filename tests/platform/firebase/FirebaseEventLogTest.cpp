// The stand-in Firebase SDK's analytics: what a logged event looks like in events.jsonl, and
// that lines reach the disk only on pause, quit, the timer or the end of the engine.

#include "platform/common/EventLog.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "platform/firebase/FirebaseApp.h"

#include "StandinTestSupport.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

namespace engine::standin::firebase {
namespace {

using common::EventLog;

// Logs events through FirebaseAnalytics and reads events.jsonl back, to pin what a line holds and
// when buffered lines reach the disk. The analytics state is static and would carry over from test
// to test, so the fixture resets it on both sides of each one. The base fixture supplies the
// temporary folder, the scheduler and the engine whose frames move the flush timer on. A second
// fixture treats FirebaseApp the same way; its dependency check answers from Settings.
class FirebaseEventLogTest : public engine::testing::EngineTest {
protected:
    FirebaseEventLogTest() { FirebaseAnalytics::ResetForTests(); }
    // A derived destructor runs before its base's, so this reset happens while the engine and the
    // temporary folder still exist.
    ~FirebaseEventLogTest() override { FirebaseAnalytics::ResetForTests(); }

    std::vector<nlohmann::json> Written() const { return engine::testing::ReadJsonLines(EventLog::FilePath()); }

    FakeWallClock m_clock;
};

TEST_F(FirebaseEventLogTest, EachCallFormIsOneLineWithTypedParameters) {
    FirebaseAnalytics::LogEvent("none");
    FirebaseAnalytics::LogEvent("one_int", "count", std::int32_t(3));
    // 2^40 does not fit in 32 bits, so the read-back catches an id narrowed on its way to the
    // file.
    FirebaseAnalytics::LogEvent("one_long", "id", std::int64_t(1) << 40);
    FirebaseAnalytics::LogEvent("one_double", "value", 0.5);
    FirebaseAnalytics::LogEvent("one_text", "where", std::string("home"));
    FirebaseAnalytics::LogEvent("array", {{"a", std::int64_t(1)}, {"b", 2.0}, {"c", std::string("x")}});
    ASSERT_TRUE(FirebaseAnalytics::Events().Flush());

    const auto lines = Written();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["call"], "none");
    // An event without parameters still carries an empty object, so readers can index "params" on
    // every line.
    EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
    EXPECT_EQ(lines[1]["call"], "int");
    EXPECT_EQ(lines[2]["params"]["id"], std::int64_t(1) << 40);
    EXPECT_TRUE(lines[3]["params"]["value"].is_number_float());
    EXPECT_EQ(lines[4]["params"]["where"], "home");
    EXPECT_EQ(lines[5]["call"], "array");
    EXPECT_TRUE(lines[5]["params"]["a"].is_number_integer());
    EXPECT_TRUE(lines[5]["params"]["b"].is_number_float()) << "a floating-point parameter stays one, even when whole";
    EXPECT_EQ(lines[5]["sdk"], "firebase");
    EXPECT_EQ(lines[5]["ts_ms"], 1705320000000LL);
}

TEST_F(FirebaseEventLogTest, LinesReachTheDiskOnlyWhenFlushed) {
    FirebaseAnalytics::LogEvent("paused");
    Step();
    EXPECT_TRUE(Written().empty()) << "no disk write per event";
    m_engine.BroadcastApplicationPause(true);
    EXPECT_EQ(Written().size(), 1u);

    FirebaseAnalytics::LogEvent("quit");
    m_engine.BroadcastApplicationQuit();
    EXPECT_EQ(Written().size(), 2u);

    FirebaseAnalytics::LogEvent("timed");
    // Stops half a second short of the flush interval, counted from the event; the next run ends
    // half a second past it.
    Run(EventLog::FlushSeconds - 0.5);
    EXPECT_EQ(Written().size(), 2u);
    Run(1.0);
    EXPECT_EQ(Written().size(), 3u) << "the timer flushes every few seconds";
}

TEST_F(FirebaseEventLogTest, AFullBufferFlushesAtOnce) {
    const std::string name(1000, 'e');
    std::size_t logged = 0;
    // Reading the file after each event stops the loop at the first flush, and the cap of 1000
    // ends it if none comes. Names are 1000 bytes, so the check below wants a flush before about
    // 100 KB of them.
    while (Written().empty() && logged < 1000) {
        FirebaseAnalytics::LogEvent(name);
        ++logged;
    }
    EXPECT_LT(logged, 100u);
    EXPECT_EQ(FirebaseAnalytics::Events().BufferedCount(), 0u);
}

TEST_F(FirebaseEventLogTest, CollectionOffDropsEvents) {
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    FirebaseAnalytics::LogEvent("dropped");
    // Switched on again before any flush: the event must have been dropped when it was logged, not
    // held back until writing.
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::SetUserId("device-1");
    FirebaseAnalytics::LogEvent("kept");
    FirebaseAnalytics::Events().Flush();
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "kept");
    EXPECT_EQ(lines[0]["user_id"], "device-1");
}

TEST_F(FirebaseEventLogTest, AnUnwritableFileIsReportedAndTheFrameLoopGoesOn) {
    std::filesystem::create_directories(EventLog::FilePath());  // a folder where the file should be
    LogCapture capture;
    FirebaseAnalytics::LogEvent("lost");
    EXPECT_FALSE(FirebaseAnalytics::Events().Flush());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot write the event log"));
    Step();
}

class FirebaseAppTest : public engine::testing::EngineTest {
protected:
    FirebaseAppTest() { FirebaseApp::ResetForTests(); }
    ~FirebaseAppTest() override { FirebaseApp::ResetForTests(); }
};

TEST_F(FirebaseAppTest, TheDependencyCheckAnswersFromTheSettings) {
    EXPECT_EQ(FirebaseApp::CheckAndFixDependenciesAsync().Result(), DependencyStatus::Available);

    Settings::Set("firebase_available", false);
    EXPECT_EQ(FirebaseApp::CheckAndFixDependenciesAsync().Result(), DependencyStatus::UnavailableOther);

    m_paths.Write("settings.json", R"({"firebase_check_delay_ms": 500})");
    // Makes Settings read the file just written. It also clears the false set above, which is why
    // the delayed check ends as Available.
    Settings::Reset();
    Task<DependencyStatus> slow = FirebaseApp::CheckAndFixDependenciesAsync();
    // 0.45 s is short of the 500 ms delay, and the further 0.1 s passes it.
    Run(0.45);
    EXPECT_FALSE(slow.IsCompleted());
    Run(0.1);
    ASSERT_TRUE(slow.IsCompleted());
    EXPECT_EQ(slow.Result(), DependencyStatus::Available);
    EXPECT_EQ(FirebaseApp::CheckCount(), 3);
}

}  // namespace
}  // namespace engine::standin::firebase
