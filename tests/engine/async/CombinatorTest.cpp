// WhenAny, WhenAll and WithTimeout over a mix of delays, failures and completion sources.

#include "engine/async/WhenAll.h"
#include "engine/async/WhenAny.h"
#include "engine/async/WithTimeout.h"

#include "AsyncTestSupport.h"
#include "engine/app/Log.h"
#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using CombinatorTest = testing::AsyncTest;
using testing::FrameProbe;

// Starts at the call, not when awaited, so its delay counts from the virtual time at which the
// test created it.
Task<int> After(double ms, int value) {
    co_await Delay(ms);
    co_return value;
}

// The message is taken by value because the coroutine outlives the caller's temporary; a reference
// would dangle after the first suspension.
Task<int> FailAfter(double ms, std::string message) {
    co_await Delay(ms);
    throw std::runtime_error(message);
}

// Leaving a coroutine with this exception ends its task as canceled and not as faulted.
Task<void> CancelAfter(double ms) {
    co_await Delay(ms);
    throw OperationCanceledException();
}

Task<std::string> Named(double ms, std::string name) {
    co_await Delay(ms);
    co_return name;
}

TEST_F(CombinatorTest, WhenAnyGivesTheFirstToFinishAndTheOthersRunOn) {
    LogCapture log;
    // They end at 300, 100 and 200 ms, so index 1 wins in the first frame and the failure comes
    // after the race is decided.
    std::vector<Task<int>> tasks{After(300, 1), After(100, 2), FailAfter(200, "loser failed")};
    Task<std::size_t> any = WhenAny(tasks);
    Frame(100);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    Frames(3, 100);
    EXPECT_TRUE(tasks[0].IsCompletedSuccessfully());
    EXPECT_TRUE(tasks[2].IsFaulted());
    // Drops the handles before counting, so that a failure reported when its task is destroyed
    // would be in the log by then.
    tasks.clear();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a loser's failure is not unobserved";
}

// The winner is whichever ends first, however it ends. The result task itself succeeds and gives
// the index; the caller finds the failure in the task at that index.
TEST_F(CombinatorTest, WhenAnyReportsAFailureAsAWinToo) {
    std::vector<Task<int>> tasks{After(100, 1), FailAfter(50, "first")};
    Task<std::size_t> any = WhenAny(tasks);
    Frame(50);
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_TRUE(tasks[1].IsFaulted());
}

// Index 0 is still waiting while 1 and 2 are done, so the answer is 1. It is there without a frame
// having run.
TEST_F(CombinatorTest, WhenAnyOfCompletedTasksPicksTheLowestIndex) {
    Task<std::size_t> any = WhenAny(std::vector<Task<int>>{After(10, 0), Task<int>::FromResult(1), Task<int>::FromResult(2)});
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
}

TEST_F(CombinatorTest, WhenAnyOfMixedTypesUsesArgumentPositions) {
    Task<std::string> name = Named(50, "ready");
    Task<std::size_t> any = WhenAny(Delay(80), name);
    Frame(50);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_EQ(name.Result(), "ready");
}

// The tasks end in the order 3, 2, 1, but the results follow the list. After 200 ms one is still
// open, so the combined task must be too.
TEST_F(CombinatorTest, WhenAllCollectsResultsInListOrderAfterTheLast) {
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{After(300, 1), After(100, 2), Task<int>::FromResult(3)});
    Frames(2, 100);
    EXPECT_FALSE(all.IsCompleted());
    Frame(100);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(CombinatorTest, WhenAllFailsAfterAllEndWithTheFirstFaultInListOrder) {
    LogCapture log;
    // Index 2 fails at 100 ms and index 1 at 200 ms. List order decides, so the exception passed
    // on is "second", although the other came earlier.
    std::vector<Task<int>> tasks{After(300, 1), FailAfter(200, "second"), FailAfter(100, "first in time")};
    Task<std::vector<int>> all = WhenAll(tasks);
    Frames(2, 100);
    EXPECT_FALSE(all.IsCompleted()) << "waits for the slowest";
    Frame(100);
    ASSERT_TRUE(all.IsFaulted());
    try {
        (void)all.Result();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    tasks.clear();
    all = {};
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CombinatorTest, WhenAllOfVoidTasks) {
    struct Case {
        const char* name;
        // A function and not a ready list, because delays start when they are created: each case
        // must make its tasks inside the loop, or they would share one start time.
        std::vector<Task<void>> (*make)();
        bool succeeded, canceled;
    };
    const Case cases[] = {
        {"empty", [] { return std::vector<Task<void>>{}; }, true, false},
        {"delays", [] { return std::vector<Task<void>>{Delay(50), Delay(10), Task<void>::CompletedTask()}; }, true, false},
        {"a cancel", [] { return std::vector<Task<void>>{Delay(50), CancelAfter(10)}; }, false, true},
    };
    for (const Case& c : cases) {
        Task<void> all = WhenAll(c.make());
        Frames(10, 10);
        ASSERT_TRUE(all.IsCompleted()) << c.name;
        EXPECT_EQ(all.IsCompletedSuccessfully(), c.succeeded) << c.name;
        EXPECT_EQ(all.IsCanceled(), c.canceled) << c.name;
    }
}

TEST_F(CombinatorTest, WithTimeoutEitherOutcome) {
    struct Case {
        double workMs, timeoutMs;
        std::optional<int> expected;
    };
    // The 200 ms of frames below outlast the longest work, 150 ms, so a late result has its chance
    // to replace the empty one and must not.
    for (const Case& c : {Case{50, 100, 7}, Case{150, 100, std::nullopt}, Case{90, 100, 7}}) {
        Task<std::optional<int>> timed = WithTimeout(After(c.workMs, 7), c.timeoutMs);
        Frames(20, 10);
        ASSERT_TRUE(timed.IsCompleted());
        EXPECT_EQ(timed.Result(), c.expected) << c.workMs << " against " << c.timeoutMs;
        EXPECT_EQ(m_scheduler.TimerCount(), 0u) << "the losing timer is dropped";
    }
}

// The source is completed after the timeout has already decided. TrySetResult still returns true,
// since the timeout ends the waiting and not the work, but the result stays empty and the callback
// count stays 1.
TEST_F(CombinatorTest, WithTimeoutDropsALateResultAndCallsBackOnce) {
    TaskCompletionSource<int> fetch;
    Task<std::optional<int>> timed = WithTimeout(fetch.GetTask(), 1000);
    int callbacks = 0;
    timed.ContinueWith([&](const Task<std::optional<int>>& t) {
        ++callbacks;
        EXPECT_FALSE(t.Result().has_value());
    });
    Frame(1000);
    Frame();
    EXPECT_TRUE(fetch.TrySetResult(5)) << "the work itself still ends";
    // Frames without time passing, to run whatever the late result may have queued.
    Frames(3, 0);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(timed.Result().has_value());
}

// A failure at 10 ms reaches the caller through the result. One at 200 ms, after the limit of 100,
// has no one left to receive it: the result is already empty and no error is logged.
TEST_F(CombinatorTest, WithTimeoutPassesOnAFailureInTimeAndDropsALateOne) {
    LogCapture log;
    Task<std::optional<int>> early = WithTimeout(FailAfter(10, "in time"), 100);
    Task<std::optional<int>> late = WithTimeout(FailAfter(200, "too late"), 100);
    Frames(30, 10);
    EXPECT_TRUE(early.IsFaulted());
    EXPECT_THROW((void)early.Result(), std::runtime_error);
    EXPECT_EQ(late.Result(), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// For void work the result is a bool, true when the work ended in time. In the tie the work's
// delay is created as the argument, before the timeout's own timer, so it is the older and wins. A
// timeout of zero fails pending work but not work that is already done, and an infinite one does
// not expire.
TEST_F(CombinatorTest, WithTimeoutForVoidTasks) {
    Task<bool> inTime = WithTimeout(Delay(50), 100);
    Task<bool> tooSlow = WithTimeout(Delay(150), 100);
    Task<bool> tie = WithTimeout(Delay(100), 100);  // same due time: the older timer fires first
    Task<bool> zero = WithTimeout(Delay(10), 0);
    Task<bool> done = WithTimeout(Task<void>::CompletedTask(), 0);
    Task<bool> never = WithTimeout(Delay(10), std::numeric_limits<double>::infinity());
    Frames(20, 10);
    EXPECT_TRUE(inTime.Result());
    EXPECT_FALSE(tooSlow.Result());
    EXPECT_TRUE(tie.Result());
    EXPECT_FALSE(zero.Result());
    EXPECT_TRUE(done.Result());
    EXPECT_TRUE(never.Result());
}

// The probe sits in the coroutine frame, so alive returns to 0 when that frame is destroyed. The
// caller's int must outlive the coroutine, which holds it by reference.
Task<bool> StartUp(int& alive, Task<void> analytics) {
    FrameProbe probe(alive);
    bool ready = co_await WithTimeout(analytics, 1000);
    co_return ready;
}

TEST_F(CombinatorTest, AnAwaitedTimeoutOnWorkThatNeverEndsFreesTheAwaiter) {
    int alive = 0;
    TaskCompletionSource<void> never;
    Task<bool> startUp = StartUp(alive, never.GetTask());
    // One frame more than the 1000 ms need: ten steps of 0.1 seconds added up as doubles can land
    // just below 1.
    Frames(11, 100);
    ASSERT_TRUE(startUp.IsCompleted());
    EXPECT_FALSE(startUp.Result());
    // The frame is gone although the test still holds the task and the work is still pending, so a
    // pending task does not keep its former awaiter alive.
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine
