/*
 * Checks how a CancellationTokenSource, its tokens and their callbacks work together. The source
 * cancels, tokens made from it see that, and Register returns an object whose lifetime bounds the
 * callback's, so the tests keep it in a variable. Cancel runs the callbacks before it returns, on
 * the calling thread. CancelAfter instead uses the fixture's scheduler, whose virtual time moves
 * only when a test calls Frame.
 */
#include "engine/async/CancellationTokenSource.h"

#include "AsyncTestSupport.h"
#include "engine/app/Log.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/OperationCanceledException.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

using CancellationTest = testing::AsyncTest;

TEST_F(CancellationTest, CallbacksRunOnceInRegistrationOrder) {
    CancellationTokenSource cts;
    CancellationToken token = cts.Token();
    std::vector<int> order;
    auto first = token.Register([&] { order.push_back(1); });
    auto second = token.Register([&] { order.push_back(2); });
    EXPECT_FALSE(token.IsCancellationRequested());
    cts.Cancel();
    // The second Cancel must do nothing, or the list would hold four entries.
    cts.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cts.IsCancellationRequested());
}

// The callbacks that must not run add 1 and the moved one adds 10, so a total of 10 shows at once
// that just the right one ran. Moving a registration keeps its callback alive under the new owner.
TEST_F(CancellationTest, ADestroyedOrUnregisteredCallbackNeverRuns) {
    CancellationTokenSource cts;
    int runs = 0;
    { auto gone = cts.Token().Register([&] { ++runs; }); }
    auto removed = cts.Token().Register([&] { ++runs; });
    EXPECT_TRUE(removed.Unregister());
    EXPECT_FALSE(removed.Unregister());
    auto moved = cts.Token().Register([&] { runs += 10; });
    CancellationRegistration target = std::move(moved);
    cts.Cancel();
    EXPECT_EQ(runs, 10);
}

TEST_F(CancellationTest, RegisteringOnACanceledTokenRunsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    int runs = 0;
    auto registration = cts.Token().Register([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The callback already ran inside Register, so nothing is left to remove.
    EXPECT_FALSE(registration.Unregister());
}

TEST_F(CancellationTest, ThrowIfCancellationRequested) {
    CancellationTokenSource cts;
    EXPECT_NO_THROW(cts.Token().ThrowIfCancellationRequested());
    cts.Cancel();
    EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

// A token without a source accepts a callback and drops it, so code can take an optional token
// without a special case.
TEST_F(CancellationTest, ADefaultTokenIsNeverCanceled) {
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    int runs = 0;
    auto registration = none.Register([&] { ++runs; });
    EXPECT_EQ(runs, 0);
}

// The second call replaces the first timer, so one timer is left. At 200 ms the replaced one would
// have fired already; the cancel comes at 300. A delay of zero cancels inside the call, with no
// frame needed.
TEST_F(CancellationTest, CancelAfterUsesSchedulerTimeAndTheLastCallWins) {
    CancellationTokenSource cts;
    cts.CancelAfter(100);
    cts.CancelAfter(300);
    EXPECT_EQ(m_scheduler.TimerCount(), 1u);
    Frame(200);
    EXPECT_FALSE(cts.IsCancellationRequested());
    Frame(100);
    EXPECT_TRUE(cts.IsCancellationRequested());

    CancellationTokenSource now;
    now.CancelAfter(0);
    EXPECT_TRUE(now.IsCancellationRequested());
}

// The source is gone before the timer is due, but the token still shares its state, and that keeps
// the timer working.
TEST_F(CancellationTest, CancelAfterFiresWhileATokenRemains) {
    CancellationToken token;
    {
        CancellationTokenSource cts;
        token = cts.Token();
        cts.CancelAfter(100);
    }
    Frame(200);
    EXPECT_TRUE(token.IsCancellationRequested());
}

// With no token left, nobody could see the cancel, so the timer must go as well and not stay in
// the scheduler until it is due.
TEST_F(CancellationTest, DroppingEverythingDropsTheTimer) {
    {
        CancellationTokenSource cts;
        cts.CancelAfter(100);
    }
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
}

// The throwing callback is registered first on purpose: were its exception to leave Cancel, the
// second would not run.
TEST_F(CancellationTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    CancellationTokenSource cts;
    bool second = false;
    auto a = cts.Token().Register([] { throw std::runtime_error("bad callback"); });
    auto b = cts.Token().Register([&] { second = true; });
    cts.Cancel();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad callback"));
}

TEST_F(CancellationTest, CancelFromAnotherThreadRunsCallbacksThere) {
    CancellationTokenSource cts;
    std::thread::id ranOn;
    auto registration = cts.Token().Register([&] { ranOn = std::this_thread::get_id(); });
    std::thread worker([&] { cts.Cancel(); });
    // The id has to be taken before join, after which the thread object no longer has one. The
    // join also makes it correct to read ranOn here without a lock.
    const auto workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(ranOn, workerId);
}

}  // namespace
}  // namespace engine
