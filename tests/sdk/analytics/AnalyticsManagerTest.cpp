// The analytics manager: the gate before and after the backend answers, the replay order, the
// screen stack and sticky parameters, the time-out race and the bounded queue.

#include "sdk/analytics/BaseAnalyticsManager.h"

#include "AnalyticsTestSupport.h"
#include "engine/app/Log.h"
#include "engine/async/TaskCompletionSource.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ambrix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::BridgeLog;
using testing::RecordingBridge;

// Checks how the manager holds calls back until its backend answers, using a bridge that writes
// what reaches it into a shared log. The tests queue calls, start the manager with Initialize,
// settle m_answer by hand and run a frame so that continuations execute. Time is virtual and moves
// only when a test advances it, which makes the time-out cases exact. A yes replays the queue, a
// no discards it, and without an answer calls stay queued.
class AnalyticsManagerTest : public testing::SchedulerTest {
protected:
    AnalyticsManagerTest()
        : m_log(std::make_shared<BridgeLog>()),
          m_manager(std::make_unique<RecordingBridge>(m_log, m_answer)) {}

    /// Initializes with a long time-out and lets the backend answer at once.
    void Ready() {
        m_task = m_manager.Initialize(10.0f);
        // The answer takes effect in the next frame, so callers can rely on the replay being
        // finished when this returns.
        m_answer.SetResult(true);
        Frame();
    }

    // This and m_answer are declared before m_manager because its initializer copies both into the
    // bridge.
    std::shared_ptr<BridgeLog> m_log;
    // The bridge holds a copy. Copies share one completion, so settling this one settles the task
    // the manager waits for.
    engine::TaskCompletionSource<bool> m_answer;
    BaseAnalyticsManager m_manager;
    engine::Task<void> m_task;
};

TEST_F(AnalyticsManagerTest, CallsWaitForTheBackendAndReplayInOrderWhenItSaysYes) {
    m_manager.PushScreen("home");
    m_manager.LogEvent("first");
    m_manager.PushGameLevel(3, "normal");
    m_manager.LogEarnResource("play", 3, "gold", 10, 110, "", "", "");
    m_manager.PopGameLevel(true);
    m_task = m_manager.Initialize(10.0f);
    // A frame with the answer still open: starting the backend alone must not release the queue.
    Frame();
    EXPECT_THAT(m_log->calls, IsEmpty());
    EXPECT_EQ(m_manager.PendingCount(), 5u);

    m_answer.SetResult(true);
    Frame();
    // The event carries the screen that was current when it was logged, and the level and resource
    // calls keep their place between the events.
    EXPECT_THAT(m_log->calls, ElementsAre("screen:home", "event:first screen=home", "push_level:3:normal",
                                          "earn:play:3:gold:10:110", "pop_level:win"));
    EXPECT_EQ(m_manager.IsInitialized(), std::optional<bool>(true));
    EXPECT_TRUE(m_task.IsCompletedSuccessfully());

    m_manager.LogSpendResource("play", 3, "gold", 5, 105, "", "", "");
    EXPECT_EQ(m_log->calls.back(), "spend:play:3:gold:5:105") << "after the answer, calls go straight through";
    EXPECT_EQ(m_manager.PendingCount(), 0u);
}

TEST_F(AnalyticsManagerTest, ABackendThatSaysNoNeverHearsAnything) {
    m_manager.LogEvent("early");
    m_task = m_manager.Initialize(10.0f);
    m_answer.SetResult(false);
    Frame();
    // Calls made after the no are dropped at once, just as the queued one was.
    m_manager.LogEvent("late");
    m_manager.PushScreen("home");
    EXPECT_THAT(m_log->calls, IsEmpty());
    EXPECT_EQ(m_manager.IsInitialized(), std::optional<bool>(false));
    EXPECT_EQ(m_manager.PendingCount(), 0u) << "nothing is kept for a backend that will never take it";
    EXPECT_TRUE(m_task.IsCompletedSuccessfully());
}

TEST_F(AnalyticsManagerTest, ALateAnswerCompletesInitializeAtTheTimeOutAndStillReplays) {
    m_manager.LogEvent("a");
    m_task = m_manager.Initialize(1.0f);
    // 999 ms of the 1000 ms limit, and the next frame adds the last one.
    Frame(999);
    EXPECT_FALSE(m_task.IsCompleted());
    Frame(1);
    EXPECT_TRUE(m_task.IsCompletedSuccessfully()) << "the time-out is no failure";
    // Three states exist: true, false and no value. The time-out ends the waiting but leaves the
    // question open.
    EXPECT_FALSE(m_manager.IsInitialized().has_value());

    m_manager.LogEvent("b");  // still queued
    Frame(5000);
    m_answer.SetResult(true);
    Frame();
    EXPECT_THAT(m_log->calls, ElementsAre("event:a", "event:b"));
}

TEST_F(AnalyticsManagerTest, TimeOutIsTruncatedToWholeMillisecondsAndNegativeMeansNoLimit) {
    struct Case {
        float timeOut;
        double notYetMs;   // still running this long after the start (negative: skip)
        double doneMs;     // completed by then (negative: never within 10 s)
    };
    // 0.0105 s is 10.5 ms and is cut to 10. As a float, 0.009 is slightly below its decimal value:
    // multiplied by 1000 in double it would truncate to 8, while the float product rounds to
    // exactly 9, the value expected here. Zero completes without time passing, and -1 is still
    // waiting after 10 s.
    const std::vector<Case> cases{{1.0f, 999, 1000}, {0.0105f, 9, 10}, {0.009f, 8, 9}, {0.0f, -1, 0}, {-1.0f, 10000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeOut);
        auto log = std::make_shared<BridgeLog>();
        // A new manager for each row, since Initialize hands out its first task again. This bridge
        // gets a completion source that nobody settles, so only the time-out can finish the task.
        BaseAnalyticsManager manager(std::make_unique<RecordingBridge>(log));
        // The clock runs on from row to row, so times are measured from here.
        const double start = m_scheduler.Time();
        engine::Task<void> task = manager.Initialize(c.timeOut);
        if (c.notYetMs >= 0) {
            m_scheduler.SetTime(start + c.notYetMs / 1000.0);
            m_scheduler.RunPending();
            EXPECT_FALSE(task.IsCompleted());
        }
        if (c.doneMs >= 0) {
            m_scheduler.SetTime(start + c.doneMs / 1000.0);
            m_scheduler.RunPending();
            EXPECT_TRUE(task.IsCompleted());
        }
    }
}

TEST_F(AnalyticsManagerTest, InitializeStartsTheBackendOnceAndReturnsTheFirstTask) {
    engine::Task<void> first = m_manager.Initialize(1.0f);
    engine::Task<void> second = m_manager.Initialize(5.0f);
    EXPECT_EQ(m_log->initializeCalls, 1);
    // Equal shared state means both calls returned the same task, not two that happen to finish
    // together.
    EXPECT_EQ(first.SharedState(), second.SharedState());
    Frame(1000);
    EXPECT_TRUE(second.IsCompleted()) << "the second call's own time-out plays no part";
}

TEST_F(AnalyticsManagerTest, ABackendThatFailsToStartLeavesCallsQueuedAndInitializeSucceeds) {
    engine::LogCapture capture;
    m_task = m_manager.Initialize(10.0f);
    // A failed start is neither yes nor no: Initialize completes normally with a warning and the
    // gate stays undecided, so later calls are queued.
    m_answer.SetException(std::make_exception_ptr(std::runtime_error("no device")));
    Frame();
    EXPECT_TRUE(m_task.IsCompletedSuccessfully());
    EXPECT_FALSE(m_manager.IsInitialized().has_value());
    m_manager.LogEvent("kept");
    EXPECT_EQ(m_manager.PendingCount(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no device"));
}

TEST_F(AnalyticsManagerTest, ARefusedCallReachesTheCallerOrEndsTheReplay) {
    engine::LogCapture capture;
    m_manager.LogEvent("before");
    // The recording bridge throws for this name. During the replay there is no caller to receive
    // the error, so it is logged and the rest of the queue is given up.
    m_manager.LogEvent("refused");
    m_manager.LogEvent("behind");
    Ready();
    EXPECT_THAT(m_log->calls, ElementsAre("event:before")) << "the calls behind the refused one are not sent";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused value"));

    EXPECT_THROW(m_manager.LogEvent("refused"), std::invalid_argument) << "a direct call passes the error on";
    // A refused call does not shut the gate, and the next direct call goes through.
    m_manager.LogEvent("after");
    EXPECT_EQ(m_log->calls.back(), "event:after");
}

TEST_F(AnalyticsManagerTest, PopScreenReportsTheScreenBelow) {
    Ready();
    EXPECT_FALSE(m_manager.PopScreen()) << "no screen entered";
    EXPECT_THAT(m_log->calls, IsEmpty());

    m_manager.PushScreen("home");
    m_manager.PushScreen("shop");
    EXPECT_TRUE(m_manager.PopScreen());
    // Removing the last screen still counts as a pop and reports that no screen is left. A pop on
    // an empty stack returns false and reports nothing.
    EXPECT_TRUE(m_manager.PopScreen());
    EXPECT_FALSE(m_manager.PopScreen());
    EXPECT_THAT(m_log->calls, ElementsAre("screen:home", "screen:shop", "screen:home", "screen:<none>"));
}

TEST_F(AnalyticsManagerTest, StickyParametersAndTheScreenFillInOnlyWhatTheEventLacks) {
    Ready();
    m_manager.PushParameter("mode", "normal");
    m_manager.PushParameter("vip", true);
    m_manager.PushParameter("mode", "hard");  // replaces
    m_manager.PushScreen("home");

    // Deliberately clashes with the sticky "vip" and with the current screen, and the event's own
    // values must win.
    ParameterMap own{{"vip", false}, {"screen", "dialog"}};
    m_manager.LogEvent("with_own", own);
    m_manager.LogEvent("bare");
    EXPECT_EQ(m_log->eventParameters[0], (ParameterMap{{"vip", false}, {"screen", "dialog"}, {"mode", "hard"}}));
    EXPECT_EQ(m_log->eventParameters[1], (ParameterMap{{"mode", "hard"}, {"vip", true}, {"screen", "home"}}));
    EXPECT_EQ(own, m_log->eventParameters[0]) << "the map handed in is merged in place";

    EXPECT_TRUE(m_manager.PopParameter("vip"));
    EXPECT_FALSE(m_manager.PopParameter("vip"));
    m_manager.LogEvent("after_pop");
    EXPECT_EQ(m_log->eventParameters[2], (ParameterMap{{"mode", "hard"}, {"screen", "home"}}));
}

TEST_F(AnalyticsManagerTest, AQueuedEventKeepsTheContextOfTheMomentItWasLogged) {
    m_manager.PushParameter("stage", 1);
    m_manager.PushScreen("home");
    m_manager.LogEvent("early");
    // Changes the sticky value and the screen after the event was queued. The replay must still
    // send stage 1 and "home", so the merge happens when the call is made.
    m_manager.PushParameter("stage", 2);
    m_manager.PushScreen("shop");
    m_manager.LogAdRevenue(AdNetwork::AdMob, "admob", 0.01, "USD", AdFormat::Rewarded, "unit");
    Ready();
    EXPECT_EQ(m_log->eventParameters[0], (ParameterMap{{"stage", 1}, {"screen", "home"}}));
    EXPECT_EQ(m_log->revenueExtras[0], (ParameterMap{{"stage", 2}})) << "revenue gets the sticky parameters, no screen";
}

TEST_F(AnalyticsManagerTest, AnEventObjectBecomesItsMarkedMembers) {
    struct CatchEvent : IAnalyticsEvent {
        std::string Name() const override { return "fish_caught"; }
        std::vector<AnalyticsEventMember> MarkedMembers() const override {
            // The first member is marked with another name, the second has no mark and keeps
            // "gold", and the third is marked as "gold" too. Its true therefore replaces 120 under
            // that key.
            return {{"kind", {"fish_kind"}, 9}, {"gold", {}, 120}, {"golden", {"gold"}, true}};
        }
    };
    Ready();
    m_manager.PushParameter("mode", "normal");
    m_manager.LogEvent(CatchEvent{});
    EXPECT_EQ(m_log->calls.back(), "event:fish_caught fish_kind=9 gold=True mode=normal")
        << "the mark's name wins over the member's, and a later member of the same key replaces the value";
}

TEST_F(AnalyticsManagerTest, TheQueueKeepsTheNewestCallsWithOneWarning) {
    engine::LogCapture capture;
    // Five more than fit, so e0 to e4 are pushed out and e5 becomes the oldest one kept.
    const std::size_t total = BaseAnalyticsManager::kMaxPendingCalls + 5;
    for (std::size_t i = 0; i < total; ++i) m_manager.LogEvent(fmt::format("e{}", i));
    EXPECT_EQ(m_manager.PendingCount(), BaseAnalyticsManager::kMaxPendingCalls);
    EXPECT_EQ(m_manager.DroppedCount(), 5u);
    // Five calls were dropped but the warning appears once, so a long wait does not flood the log.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);

    Ready();
    ASSERT_EQ(m_log->calls.size(), BaseAnalyticsManager::kMaxPendingCalls);
    EXPECT_EQ(m_log->calls.front(), "event:e5");
    EXPECT_EQ(m_log->calls.back(), "event:e" + std::to_string(total - 1));
}

TEST_F(AnalyticsManagerTest, AManagerDestroyedWhileWaitingLeavesNothingDangling) {
    auto log = std::make_shared<BridgeLog>();
    engine::TaskCompletionSource<bool> answer;
    auto manager = std::make_unique<BaseAnalyticsManager>(std::make_unique<RecordingBridge>(log, answer));
    manager->LogEvent("queued");
    engine::Task<void> task = manager->Initialize(10.0f);
    manager.reset();
    // The answer arrives after the manager is gone. The waiting continuation must keep the bridge
    // and the queue alive itself and not reach back into the manager.
    answer.SetResult(true);
    Frame();
    EXPECT_THAT(log->calls, ElementsAre("event:queued")) << "the backend still gets what was queued for it";
}

}  // namespace
}  // namespace Ambrix
