/*
 * Checks Delay on the fixture's virtual clock: when it ends, when its awaiter goes on, and how a
 * token cuts it short. A delay puts a timer in the scheduler, and Frame moves the time and fires
 * what is due, so nothing here really waits. The timer count is checked along the way because an
 * ended or canceled delay must not leave its timer behind.
 */
#include "engine/async/Delay.h"

#include "AsyncTestSupport.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/OperationCanceledException.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using DelayTest = testing::AsyncTest;

// Notes the virtual time after each resume. The list and the scheduler are held by reference
// across suspensions, so both must outlive the task.
Task<void> Steps(std::vector<double>& at, TaskScheduler& clock, int count, double ms) {
    for (int i = 0; i < count; ++i) {
        co_await Delay(ms);
        at.push_back(clock.Time());
    }
}

// The default token can't be canceled, so callers that pass none get a plain delay. The value is
// copied into the coroutine, which outlives the call.
Task<std::string> DelayThen(double ms, std::string value, CancellationToken token = {}) {
    co_await Delay(ms, token);
    co_return value;
}

// The frames reach 60, 99.5 and 100 ms: half a millisecond short is still too early, and exactly
// on time is enough.
TEST_F(DelayTest, EndsInTheFirstFrameAtOrPastItsDueTime) {
    Task<void> delay = Delay(100);
    Frame(60);
    EXPECT_FALSE(delay.IsCompleted());
    Frame(39.5);
    EXPECT_FALSE(delay.IsCompleted());
    Frame(0.5);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
}

// With frames every 100 ms, a delay of 250 ends at 300. The next is due at 550 and ends at 600,
// the third at 850 and ends at 900. Were they counted from the due times, the later two would end
// at 500 and 800.
TEST_F(DelayTest, TheAwaiterResumesInTheFrameTheDelayEnds) {
    std::vector<double> at;
    Task<void> steps = Steps(at, m_scheduler, 3, 250);
    Frames(12, 100);
    EXPECT_TRUE(steps.IsCompleted());
    // Each delay starts where the previous resumed: 0.3, then 0.6, then 0.9 seconds.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.3, 1e-9);
    EXPECT_NEAR(at[1], 0.6, 1e-9);
    EXPECT_NEAR(at[2], 0.9, 1e-9);
}

TEST_F(DelayTest, MinutesOfVirtualTimePassInOneCall) {
    Task<std::string> late = DelayThen(3 * 60 * 1000, "three minutes");
    Frame(3 * 60 * 1000);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.Result(), "three minutes");
}

// No frame runs here, so the tasks must be complete when Delay returns, without a timer.
TEST_F(DelayTest, ZeroOrNegativeCompletesAtOnce) {
    EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
    EXPECT_TRUE(Delay(-5).IsCompletedSuccessfully());
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
}

TEST_F(DelayTest, CancelingBeforeTheDelayEndsItCanceledAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    Task<void> delay = Delay(100, cts.Token());
    EXPECT_TRUE(delay.IsCanceled());
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
}

// Cancel drops the timer at once, while the awaiting coroutine is checked after one more frame, in
// which no time passes. The last frame goes to 1400 ms, past the original due time of 1000, to
// show that the canceled state is final.
TEST_F(DelayTest, CancelingDuringTheDelayCancelsItAndItsAwaiter) {
    CancellationTokenSource cts;
    Task<std::string> work = DelayThen(1000, "never", cts.Token());
    Frame(400);
    cts.Cancel();
    EXPECT_EQ(m_scheduler.TimerCount(), 0u) << "the timer is dropped";
    Frame();
    ASSERT_TRUE(work.IsCanceled());
    EXPECT_THROW(work.Result(), OperationCanceledException);
    Frame(1000);
    EXPECT_TRUE(work.IsCanceled());
}

// Both timers run on the same scheduler, so the earlier one decides: a cancel at 50 ms beats a
// delay of 100, and one at 100 ms comes too late for a delay of 50.
TEST_F(DelayTest, CancelAfterRacesTheDelayOnTheSameClock) {
    struct Case {
        double delayMs;
        double cancelMs;
        bool canceled;
    };
    for (const Case& c : {Case{100, 50, true}, Case{50, 100, false}}) {
        CancellationTokenSource cts;
        cts.CancelAfter(c.cancelMs);
        Task<void> delay = Delay(c.delayMs, cts.Token());
        Frames(20, 10);
        EXPECT_EQ(delay.IsCanceled(), c.canceled) << c.delayMs << " vs " << c.cancelMs;
        EXPECT_TRUE(delay.IsCompleted());
    }
}

TEST_F(DelayTest, AnEndedDelayLeavesNoCallbackOnALongLivedToken) {
    CancellationTokenSource cts;
    for (int i = 0; i < 3; ++i) {
        Task<void> delay = Delay(10, cts.Token());
        Frame(10);
        ASSERT_TRUE(delay.IsCompletedSuccessfully());
        // A count of 1 means that the local task is the sole owner. A callback left on the token
        // would hold the state too, and a token that lives long would gather one for each delay.
        EXPECT_EQ(delay.SharedState().use_count(), 1) << "the token let go of the delay";
    }
}

// An infinite delay makes no timer, so no amount of virtual time ends it; Cancel does, without a
// frame.
TEST_F(DelayTest, AnInfiniteDelayWaitsForItsToken) {
    CancellationTokenSource cts;
    Task<void> forever = Delay(std::numeric_limits<double>::infinity(), cts.Token());
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
    Frame(1e9);
    EXPECT_FALSE(forever.IsCompleted());
    cts.Cancel();
    EXPECT_TRUE(forever.IsCanceled());
}

}  // namespace
}  // namespace engine
