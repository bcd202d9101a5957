/*
 * Tests the Task coroutine type: when a body runs, when it resumes, how results, exceptions and
 * cancellations reach awaiters, and when its frame is freed. The small coroutines at the top are
 * the building blocks, and the tests hold them at a TaskCompletionSource used as a gate. A body
 * runs at once until it awaits something pending; completing that posts the resumption, and a
 * later Frame() runs it. Two rules run through the tests: a failure that nobody took is logged
 * when the last handle goes, and destroying the scheduler frees suspended frames without resuming
 * them.
 */
#include "engine/async/Task.h"

#include "AsyncTestSupport.h"
#include "engine/app/Log.h"
#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using TaskTest = testing::AsyncTest;
using testing::FrameProbe;

// The awaits are sequential, but a task that finished in the meantime does not suspend the second
// one, so two inputs completed together cost one frame, not two.
Task<int> Add(Task<int> a, Task<int> b) {
    int x = co_await a;
    int y = co_await b;
    co_return x + y;
}

// The name and the task are taken by value because the frame outlives the call that started it.
// The log is held by reference and must outlive the coroutine.
Task<void> Record(std::vector<std::string>& log, std::string name, Task<void> before) {
    log.push_back(name + " started");
    co_await before;
    log.push_back(name + " resumed");
}

Task<int> Throwing(Task<void> before, std::string message) {
    co_await before;
    throw std::runtime_error(message);
}

Task<int> Catching(Task<int> inner, std::string& caught) {
    try {
        co_return co_await inner;
    } catch (const std::runtime_error& e) {
        caught = e.what();
        co_return -1;
    }
}

// Awaiting rethrows the failure here, and that counts as taking it, so nothing is logged for the
// inner task.
Task<void> Swallow(Task<int> inner) {
    try {
        co_await inner;
    } catch (const std::exception&) {
    }
}

// Throwing OperationCanceledException is how a body ends as canceled rather than faulted.
Task<void> Canceling(Task<void> before) {
    co_await before;
    throw OperationCanceledException();
}

Task<void> AwaitCanceled(Task<void> inner, bool& reached) {
    co_await inner;
    reached = true;
}

// Each level awaits a child that has already completed, so the whole recursion unwinds inside the
// first call without suspending.
Task<int> Countdown(int n) {
    if (n == 0) co_return 0;
    co_return 1 + co_await Countdown(n - 1);
}

TEST_F(TaskTest, BodyRunsEagerlyUpToItsFirstRealSuspension) {
    std::vector<std::string> log;
    TaskCompletionSource<void> gate;
    Task<void> task = Record(log, "a", gate.GetTask());
    EXPECT_EQ(log, (std::vector<std::string>{"a started"}));
    EXPECT_FALSE(task.IsCompleted());

    Task<void> done = Record(log, "b", Task<void>::CompletedTask());
    EXPECT_TRUE(done.IsCompletedSuccessfully());  // never suspended
    EXPECT_EQ(log.back(), "b resumed");
    // Lets the first coroutine be posted for resumption; the test has no need to run it.
    gate.SetResult();
}

TEST_F(TaskTest, CompletedAwaitsContinueWithoutAFrame) {
    Task<int> sum = Add(Task<int>::FromResult(2), Task<int>::FromResult(3));
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 5);
    EXPECT_EQ(Countdown(50).Result(), 50);
    EXPECT_EQ(m_scheduler.SuspendedCount(), 0u);
}

TEST_F(TaskTest, PendingAwaitsResumeAtTheNextFrameInCompletionOrder) {
    std::vector<std::string> log;
    TaskCompletionSource<void> first, second;
    Task<void> a = Record(log, "a", second.GetTask());
    Task<void> b = Record(log, "b", first.GetTask());
    Task<void> c = Record(log, "c", first.GetTask());
    // Drops the "started" entries so that only the resumptions are compared.
    log.clear();

    // Resumptions are queued as the sources complete: first releases b and then c, in the order
    // they began to wait, and second releases a. The order in which the coroutines were started
    // does not matter.
    first.SetResult();
    second.SetResult();
    EXPECT_TRUE(log.empty()) << "never resumed inside the completing call";
    EXPECT_EQ(m_scheduler.PendingCount(), 3u);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b resumed", "c resumed", "a resumed"}));
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());
}

TEST_F(TaskTest, EachAwaitInAChainTakesOneFrame) {
    TaskCompletionSource<int> source;
    // The outer Add passes its first operand, which is already complete, and waits on the inner
    // one. The inner gives 10 + 1 = 11 and the outer 0 + 11, one frame apart.
    Task<int> sum = Add(Task<int>::FromResult(0), Add(source.GetTask(), Task<int>::FromResult(1)));
    source.SetResult(10);
    Frame();  // the inner Add resumes and completes; the outer one is posted
    EXPECT_FALSE(sum.IsCompleted());
    Frame();
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 11);
}

TEST_F(TaskTest, ATaskCanBeCopiedAndAwaitedManyTimes) {
    TaskCompletionSource<int> source;
    Task<int> shared = source.GetTask();
    Task<int> copy = shared;
    // Both operands are the same task, so the result is 4 + 4 = 8. After the first await resumes,
    // the second finds the task complete, which is why one frame suffices.
    Task<int> twice = Add(shared, copy);
    source.SetResult(4);
    Frame();
    ASSERT_TRUE(twice.IsCompleted());
    EXPECT_EQ(twice.Result(), 8);
    EXPECT_EQ(copy.Result(), 4);
}

TEST_F(TaskTest, ExceptionsTravelToTheAwaiter) {
    TaskCompletionSource<void> gate;
    std::string caught;
    Task<int> inner = Throwing(gate.GetTask(), "fetch failed");
    Task<int> outer = Catching(inner, caught);
    gate.SetResult();
    // One frame for Throwing to resume and fail, a second for Catching to resume and receive the
    // exception.
    Frames(2, 0);
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), -1);
    EXPECT_EQ(caught, "fetch failed");
    EXPECT_TRUE(inner.IsFaulted());
    // The stored exception is rethrown on a later read too, although Catching already received it.
    EXPECT_THROW(inner.Result(), std::runtime_error);
}

// An exception thrown during the eager part does not escape from the call; it is kept in the
// returned task.
TEST_F(TaskTest, ThrowingBeforeTheFirstSuspensionGivesAFaultedTask) {
    Task<int> task = Throwing(Task<void>::CompletedTask(), "at once");
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_NE(task.Exception(), nullptr);
}

TEST_F(TaskTest, OperationCanceledMarksTheTaskCanceledAndPropagates) {
    TaskCompletionSource<void> gate;
    bool reached = false;
    Task<void> inner = Canceling(gate.GetTask());
    Task<void> outer = AwaitCanceled(inner, reached);
    gate.SetResult();
    // The inner task is canceled in the first frame. In the second the await throws inside
    // AwaitCanceled, which does not catch it, so the outer task ends canceled as well.
    Frames(2, 0);
    EXPECT_TRUE(inner.IsCanceled());
    EXPECT_FALSE(inner.IsFaulted());
    EXPECT_TRUE(outer.IsCanceled()) << "a cancellation passes through awaiters as a cancellation";
    EXPECT_FALSE(reached);
    EXPECT_THROW(outer.Result(), OperationCanceledException);
}

TEST_F(TaskTest, ContinueWithIsPostedAndSeesTheOutcome) {
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    source.GetTask().ContinueWith([&](const Task<int>& t) { seen.push_back(t.Result()); });
    source.SetResult(7);
    EXPECT_TRUE(seen.empty());
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{7}));

    // Even for a completed task the callback is posted, so a caller can rely on it not running
    // inside ContinueWith.
    Task<int>::FromResult(9).ContinueWith([&](const Task<int>& t) { seen.push_back(t.Result()); });
    EXPECT_EQ(seen.size(), 1u) << "posted even when already complete";
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{7, 9}));
}

TEST_F(TaskTest, FactoriesGiveCompletedTasks) {
    EXPECT_EQ(Task<std::string>::FromResult("hi").Result(), "hi");
    EXPECT_TRUE(Task<void>::CompletedTask().IsCompletedSuccessfully());
    Task<int> faulted = Task<int>::FromException(std::runtime_error("x"));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    // The exception's type decides the status: OperationCanceledException gives a canceled task,
    // where the runtime_error above gave a faulted one.
    Task<int> canceled = Task<int>::FromException(OperationCanceledException());
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(Task<void>::FromCanceled().IsCanceled());
    // A default-constructed task refers to no work at all, which is different from a pending one.
    EXPECT_FALSE(Task<int>().IsValid());
}

// How a faulted task is left behind, and whether its failure must be reported.
struct UnobservedCase {
    const char* name;
    // Called while the task is still pending, so it can only attach awaiters or callbacks; they
    // see the failure in later frames.
    std::function<void(Task<int>&)> leave;
    int errors;
};

class UnobservedFailureTest : public TaskTest, public ::testing::WithParamInterface<UnobservedCase> {};

// The log capture sits outside the inner block because the report comes when the last handle is
// destroyed at the block's end. Inside the block the count must still be zero.
TEST_P(UnobservedFailureTest, IsLoggedOnceWhenNobodyTookIt) {
    LogCapture log;
    {
        TaskCompletionSource<void> gate;
        Task<int> task = Throwing(gate.GetTask(), "remote config broke");
        Task<int> copy = task;  // the report waits for the last handle
        gate.SetResult();
        GetParam().leave(task);
        // The first frame makes Throwing fail, and the second runs whatever the case attached to
        // the task.
        Frames(3, 0);
        // Releases one handle only; copy still holds the failure, so it is too early to report.
        task = {};
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), GetParam().errors);
    if (GetParam().errors > 0) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "unobserved task failure: remote config broke"));
    }
}

// Checking the status alone does not count as taking the failure; awaiting, Result() and
// Exception() do. The names become part of the test names, so they have to be plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnobservedFailureTest,
    ::testing::Values(
        UnobservedCase{"Dropped", [](Task<int>&) {}, 1},
        UnobservedCase{"Forgotten", [](Task<int>& t) { Task<int>(t).Forget(); }, 1},
        UnobservedCase{"OnlyStatusChecked",
                       [](Task<int>& t) { t.ContinueWith([](const Task<int>& c) { (void)c.IsFaulted(); }); }, 1},
        UnobservedCase{"Awaited", [](Task<int>& t) { Swallow(t).Forget(); }, 0},
        UnobservedCase{"ResultRead",
                       [](Task<int>& t) { t.ContinueWith([](const Task<int>& c) { EXPECT_ANY_THROW(c.Result()); }); }, 0},
        UnobservedCase{"ExceptionRead",
                       [](Task<int>& t) { t.ContinueWith([](const Task<int>& c) { (void)c.Exception(); }); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ForgottenWorkStillRunsAndAFailureIsLoggedWhenItEnds) {
    LogCapture log;
    TaskCompletionSource<void> gate;
    Throwing(gate.GetTask(), "late").Forget();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    gate.SetResult();
    // With no handle left, the report is due as soon as the body fails, in this very frame.
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("unobserved task failure: late"));
}

TEST_F(TaskTest, CanceledTasksAreNotReportedAsUnobserved) {
    LogCapture log;
    TaskCompletionSource<void> gate;
    Canceling(gate.GetTask()).Forget();
    gate.SetResult();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The probe is a local of the coroutine, so alive counts the frames that exist: it drops when the
// body finishes or when a suspended frame is destroyed.
Task<void> Waiting(int& alive, Task<void> what) {
    FrameProbe probe(alive);
    co_await what;
}

Task<void> WaitingOnChild(int& alive, Task<void> what) {
    FrameProbe probe(alive);
    co_await Waiting(alive, what);
}

TEST_F(TaskTest, FramesAreFreedWhenTheyFinishEvenIfNobodyAwaits) {
    int alive = 0;
    TaskCompletionSource<void> gate;
    WaitingOnChild(alive, gate.GetTask()).Forget();
    // One probe in the parent and one in the child it awaits, both suspended.
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(m_scheduler.SuspendedCount(), 2u);
    gate.SetResult();
    // The child finishes in the first frame, and its parent in the second.
    Frames(2, 0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(m_scheduler.SuspendedCount(), 0u);
}

TEST_F(TaskTest, AHandleOutlivesItsCompletedFrame) {
    int alive = 0;
    TaskCompletionSource<void> gate;
    Task<void> task = Waiting(alive, gate.GetTask());
    gate.SetResult();
    Frame();
    // The frame is gone while the handle still reports the outcome, so the status is not stored in
    // the frame.
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(TaskTeardown, DestroyingTheSchedulerFreesSuspendedFramesWithoutResuming) {
    int alive = 0;
    bool resumed = false;
    // Declared outside the block, like the gate, so that both outlive the scheduler and can be
    // used after teardown.
    Task<void> kept;
    TaskCompletionSource<void> gate;
    {
        ScopedTaskScheduler scheduler;
        kept = WaitingOnChild(alive, gate.GetTask());
        Waiting(alive, Delay(1000)).Forget();
        // A task that waits on a source owned by its own frame: a cycle only teardown can break.
        [](int& count) -> Task<void> {
            // The counter comes in as a parameter, not a capture: the lambda object is a temporary
            // that dies at the end of the statement, while the frame lives on.
            FrameProbe probe(count);
            TaskCompletionSource<void> own;
            co_await own.GetTask();
        }(alive).Forget();
        // Posted at once since the task is complete, but no frame follows, so teardown must drop
        // it unrun.
        Task<void>::CompletedTask().ContinueWith([&](const Task<void>&) { resumed = true; });
        // Two frames from WaitingOnChild, one waiting on the delay and one waiting on its own
        // source.
        EXPECT_EQ(alive, 4);
        gate.SetResult();  // resumptions queued, never run
    }
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(kept.IsCompleted()) << "a task whose frame was torn down stays pending";
    gate.TrySetResult();
}

// The reverse order of the test above: the scheduler dies first and the source completes
// afterwards. The completion still succeeds, but there is no frame left to resume.
TEST(TaskTeardown, CompletingAfterTheSchedulerIsGoneIsHarmless) {
    int alive = 0;
    TaskCompletionSource<void> gate;
    {
        ScopedTaskScheduler scheduler;
        Waiting(alive, gate.GetTask()).Forget();
    }
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(gate.TrySetResult());
}

}  // namespace
}  // namespace engine
