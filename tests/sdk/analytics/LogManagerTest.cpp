/*
 * Checks the path of a log line from BaseLogManager to its bridge: it is formatted, queued until
 * the bridge's start is answered, and then flushed, dropped or kept waiting, depending on that
 * answer. The tests give the answer by hand through ManualBridge and advance time and scheduled
 * work with Frame. A second fixture runs a manager over the Firebase bridge and also checks the
 * breadcrumb limits and the crash report left by an uncaught exception or a fatal signal.
 */
#include "sdk/analytics/BaseLogManager.h"
#include "sdk/analytics/EngineLogManager.h"
#include "sdk/analytics/FirebaseLogBridge.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/TaskCompletionSource.h"
#include "platform/firebase/Crashlytics.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Ambrix::BaseLogManager;
using engine::standin::firebase::Crashlytics;

// A bridge whose start the test answers by hand.
class ManualBridge : public Ambrix::Internal::ILogBridge {
public:
    engine::Task<bool> Initialize() override {
        ++starts;
        // The task stays pending until a test sets a result or an exception on answer, which lets
        // the test log lines before, during and after the start.
        return answer.GetTask();
    }
    void Log(const std::string& message) override { lines.push_back(message); }

    engine::TaskCompletionSource<bool> answer;
    int starts = 0;
    std::vector<std::string> lines;
};

class LogManagerTest : public ::testing::Test {
protected:
    void Frame(double milliseconds = 0.0) {
        // The clock moves before the pending work runs; the other way round, a wait that ends in
        // this frame would only be noticed in the next. The scheduler counts in seconds, so
        // Frame(249) adds 0.249.
        m_scheduler.SetTime(m_scheduler.Time() + milliseconds / 1000.0);
        m_scheduler.RunPending();
    }

    // Declared first, so it exists before the manager is built and is destroyed after it.
    engine::ScopedTaskScheduler m_scheduler;
    std::shared_ptr<ManualBridge> m_bridge = std::make_shared<ManualBridge>();
    BaseLogManager m_manager{m_bridge};
};

TEST(LogManagerFormatTest, LineIsFileLineMemberAndMessage) {
    struct Case {
        const char* message;
        const char* member;
        const char* path;
        int line;
        const char* expected;
    };
    // The path is cut after its last slash or backslash, so "dir/" leaves an empty file name and
    // the line starts with ":0:". An empty message also drops the separator after the member, but
    // an empty member keeps both of its separators. The line number is printed as given, even -3.
    const Case cases[] = {
        {"ad loaded", "OnAdLoaded", "/src/sdk/ads/BannerAd.cpp", 42, "BannerAd.cpp:42: OnAdLoaded: ad loaded"},
        {"", "Show", "/src/sdk/ads/BannerAd.cpp", 7, "BannerAd.cpp:7: Show"},
        {"m", "N", "C:\\work\\Ads\\Unit.cs", 1, "Unit.cs:1: N: m"},
        {"m", "N", "Plain.cpp", -3, "Plain.cpp:-3: N: m"},
        {"a: b {0}", "", "dir/", 0, ":0: : a: b {0}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseLogManager::FormatLine(c.message, c.member, c.path, c.line), c.expected) << c.path;
    }
}

TEST_F(LogManagerTest, QueuedLinesFlushInOrderWhenTheBridgeAnswersTrue) {
    m_manager.Log("first", "A", "x/F.cpp", 1);
    m_manager.Log("second", "B", "x/F.cpp", 2);
    // Lines may be logged before Initialize. Starting the bridge does not flush them; its answer
    // does.
    engine::Task<void> init = m_manager.Initialize(1.0f);
    EXPECT_TRUE(m_bridge->lines.empty());
    EXPECT_EQ(m_manager.PendingCount(), 2u);

    m_bridge->answer.SetResult(true);
    Frame();
    ASSERT_EQ(m_bridge->lines, (std::vector<std::string>{"F.cpp:1: A: first", "F.cpp:2: B: second"}));
    EXPECT_EQ(m_manager.PendingCount(), 0u);
    // The queue has already been flushed by the frame before; init is checked only after this
    // further one.
    Frame();
    EXPECT_TRUE(init.IsCompletedSuccessfully());

    // Once the queue is flushed, a line goes straight to the bridge, with no Frame needed in
    // between.
    m_manager.Log("", "C", "F.cpp", 3);
    EXPECT_EQ(m_bridge->lines.back(), "F.cpp:3: C");
}

TEST_F(LogManagerTest, BridgeAnsweringFalseDropsQueuedAndLaterLines) {
    m_manager.Log("queued", "A", "F.cpp", 1);
    engine::Task<void> init = m_manager.Initialize(1.0f);
    // False is a valid answer, not an error: init still succeeds, the queue is emptied, and later
    // lines are discarded without being queued.
    m_bridge->answer.SetResult(false);
    Frame();
    Frame();
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    m_manager.Log("later", "B", "F.cpp", 2);
    EXPECT_TRUE(m_bridge->lines.empty());
    EXPECT_EQ(m_manager.PendingCount(), 0u);
    EXPECT_EQ(m_manager.IsInitialized(), false);
}

TEST_F(LogManagerTest, InitializeIsMemoised) {
    engine::Task<void> first = m_manager.Initialize(1.0f);
    // Returns a task on the state of the first call, so a different time-out does not start the
    // bridge again.
    engine::Task<void> second = m_manager.Initialize(5.0f);
    EXPECT_EQ(first.SharedState(), second.SharedState());
    EXPECT_EQ(m_bridge->starts, 1);
}

TEST_F(LogManagerTest, TimeOutEndsTheWaitButLinesKeepQueueingUntilTheAnswer) {
    engine::Task<void> init = m_manager.Initialize(0.25f);
    // The limit is 0.25 s: after 249 ms init must still be pending, and one more millisecond makes
    // it due.
    Frame(249);
    EXPECT_FALSE(init.IsCompleted());
    Frame(1);
    Frame();
    EXPECT_TRUE(init.IsCompletedSuccessfully());

    // The time-out ends only the caller's wait. The bridge has not answered yet, so this line
    // queues, and a late true still flushes it.
    m_manager.Log("late", "A", "F.cpp", 1);
    EXPECT_EQ(m_manager.PendingCount(), 1u);
    m_bridge->answer.SetResult(true);
    Frame();
    EXPECT_EQ(m_bridge->lines, std::vector<std::string>{"F.cpp:1: A: late"});
}

TEST_F(LogManagerTest, FailingBridgeStartLeavesLinesQueuedAndSaysWhy) {
    engine::LogCapture capture;
    engine::Task<void> init = m_manager.Initialize(1.0f);
    m_bridge->answer.SetException(std::make_exception_ptr(std::runtime_error("no backend")));
    Frame();
    Frame();
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no backend"));
    // A failed start is treated as no answer and not as false: init completes without passing the
    // error on, and new lines keep queueing.
    m_manager.Log("m", "A", "F.cpp", 1);
    EXPECT_EQ(m_manager.PendingCount(), 1u);
}

TEST_F(LogManagerTest, ABridgeThatFailsAfterTheTimeOutIsStillLogged) {
    engine::LogCapture capture;
    engine::Task<void> init = m_manager.Initialize(0.25f);
    // 300 ms is past the 0.25 s limit, so init completes while the start is still open. The
    // failure set below comes after that wait has ended and must still be logged as a warning.
    Frame(300);
    Frame();
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    m_bridge->answer.SetException(std::make_exception_ptr(std::runtime_error("backend gave up")));
    Frame();
    Frame();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "backend gave up"));
}

TEST_F(LogManagerTest, PendingQueueKeepsTheNewestLinesWithOneWarning) {
    engine::LogCapture capture;
    const std::size_t extra = 5;
    // Five lines over the limit push out the five oldest, 0 to 4, so the first line flushed is
    // number 5. The warning comes once, not for each dropped line.
    for (std::size_t i = 0; i < BaseLogManager::MaxPendingMessages + extra; ++i) {
        m_manager.Log(std::to_string(i), "A", "F.cpp", 1);
    }
    EXPECT_EQ(m_manager.PendingCount(), BaseLogManager::MaxPendingMessages);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);

    m_manager.Initialize(1.0f).Forget();
    m_bridge->answer.SetResult(true);
    Frame();
    ASSERT_EQ(m_bridge->lines.size(), BaseLogManager::MaxPendingMessages);
    EXPECT_EQ(m_bridge->lines.front(), "F.cpp:1: A: " + std::to_string(extra));
}

TEST_F(LogManagerTest, EngineLogManagerWritesToTheConsoleAtInformationLevel) {
    engine::LogCapture capture;
    Ambrix::EngineLogManager manager;
    manager.Log("before {0}", "Load", "a/Unit.cpp", 9);
    // Nothing reaches the console before Initialize; the line waits in the queue as it does with
    // other bridges.
    EXPECT_EQ(capture.Entries().size(), 0u);
    engine::Task<void> init = manager.Initialize(1.0f);
    Frame();
    Frame();
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    manager.Log("after", "Show", "a/Unit.cpp", 10);
    std::vector<engine::LogEntry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Unit.cpp:9: Load: before {0}");
    EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
    EXPECT_EQ(entries[1].text, "Unit.cpp:10: Show: after");
}

// The crash-log backend, over the breadcrumb stand-in.
class FirebaseLogTest : public LogManagerTest {
protected:
    FirebaseLogTest() {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Crashlytics is used through static functions, so its state outlives a test and is reset
        // both here and in the destructor.
        m_folder = std::filesystem::temp_directory_path() / ("reefshot-crashlog-" + std::to_string(::getpid()));
        engine::Application::ConfigurePaths(m_folder.string());
        Crashlytics::Reset();
    }
    ~FirebaseLogTest() override {
        Crashlytics::Reset();
        engine::Application::Reset();
        // With an error_code, remove_all reports a file error through it instead of throwing,
        // which matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::shared_ptr<Ambrix::Internal::FirebaseLogBridge> BridgeAnswering(bool available) {
        return std::make_shared<Ambrix::Internal::FirebaseLogBridge>(
            [available] { return engine::Task<bool>::FromResult(available); });
    }

    static std::string ReadFile(const std::string& path) {
        // A missing file gives an empty string, so the searches in the report then fail instead of
        // the read.
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_folder;
};

TEST_F(FirebaseLogTest, AvailableStartTurnsLinesIntoBreadcrumbsAndSwitchesOnFatalReports) {
    BaseLogManager manager(BridgeAnswering(true));
    manager.Log("queued", "A", "F.cpp", 1);
    manager.Initialize(1.0f).Forget();
    Frame();
    manager.Log("direct", "B", "F.cpp", 2);
    EXPECT_EQ(Crashlytics::Breadcrumbs(), (std::vector<std::string>{"F.cpp:1: A: queued", "F.cpp:2: B: direct"}));
    EXPECT_TRUE(Crashlytics::ReportUncaughtExceptionsAsFatal());
}

TEST_F(FirebaseLogTest, UnavailableStartDropsEveryLine) {
    BaseLogManager manager(BridgeAnswering(false));
    manager.Log("queued", "A", "F.cpp", 1);
    manager.Initialize(1.0f).Forget();
    Frame();
    manager.Log("later", "B", "F.cpp", 2);
    EXPECT_TRUE(Crashlytics::Breadcrumbs().empty());
}

TEST_F(FirebaseLogTest, BreadcrumbsAreBoundedAndCutAtACharacter) {
    for (std::size_t i = 0; i < Crashlytics::MaxBreadcrumbs + 3; ++i) Crashlytics::Log("line " + std::to_string(i));
    std::vector<std::string> kept = Crashlytics::Breadcrumbs();
    ASSERT_EQ(kept.size(), Crashlytics::MaxBreadcrumbs);
    EXPECT_EQ(kept.front(), "line 3");
    EXPECT_EQ(kept.back(), "line " + std::to_string(Crashlytics::MaxBreadcrumbs + 2));

    // "é" is two bytes; a cut inside it would leave half a character.
    std::string longLine(Crashlytics::MaxBreadcrumbBytes - 1, 'a');
    longLine += "\xC3\xA9tail";
    Crashlytics::Log(longLine);
    // Only the first byte of the two-byte letter would fit under the limit, so the whole letter
    // goes, and the tail with it.
    EXPECT_EQ(Crashlytics::Breadcrumbs().back(), std::string(Crashlytics::MaxBreadcrumbBytes - 1, 'a'));
}

TEST_F(FirebaseLogTest, CrashReportHoldsTheReasonAndTheBreadcrumbsInOrder) {
    Crashlytics::Log("one");
    Crashlytics::Log("two");
    ASSERT_TRUE(Crashlytics::WriteCrashReport("test"));
    std::string report = ReadFile(Crashlytics::CrashReportPath());
    EXPECT_NE(report.find("reason: test\n"), std::string::npos);
    EXPECT_NE(report.find("one\ntwo\n"), std::string::npos);
}

TEST_F(FirebaseLogTest, UncaughtExceptionWritesTheCrashReport) {
    // The death statement runs in a child process. When that child is forked, it inherits the
    // folder set up by the fixture, named after the parent's process id, so the parent can read
    // the report there.
    const std::string path = Crashlytics::CrashReportPath();
    EXPECT_DEATH(
        {
            Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
            Crashlytics::Log("last words");
            try {
                throw std::runtime_error("boom");
            } catch (...) {
                // Called inside the catch block, where the exception is still the current one, so
                // its text, boom, can appear in the report.
                std::terminate();
            }
        },
        "");
    std::string report = ReadFile(path);
    EXPECT_NE(report.find("reason: uncaught exception: boom"), std::string::npos) << report;
    EXPECT_NE(report.find("last words"), std::string::npos) << report;
}

TEST_F(FirebaseLogTest, FatalSignalWritesTheCrashReport) {
    const std::string path = Crashlytics::CrashReportPath();
    EXPECT_DEATH(
        {
            Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
            Crashlytics::Log("before the fault");
            std::raise(SIGSEGV);
        },
        "");
    std::string report = ReadFile(path);
    // A signal brings no exception text, so the reason holds its number; SIGSEGV is 11 on Linux.
    EXPECT_NE(report.find("reason: fatal signal 11"), std::string::npos) << report;
    EXPECT_NE(report.find("before the fault"), std::string::npos) << report;
}

}  // namespace
