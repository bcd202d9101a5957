/*
 * Tests the queue and timers that drive every resumption in the async module, and what becomes of
 * them when the scheduler dies. Work is posted from any thread but runs on the thread that pumps
 * frames; in each frame the due timers go first, then the queue. Work posted by queued work waits
 * for the next frame. The core and the posters may outlive the scheduler, and from then on they
 * drop work instead of keeping it.
 */
#include "engine/async/TaskScheduler.h"

#include "AsyncTestSupport.h"
#include "engine/app/Log.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/detail/SchedulerCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using SchedulerTest = testing::AsyncTest;

TEST_F(SchedulerTest, PostedWorkRunsAtTheNextFrameInPostOrder) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) m_scheduler.Post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(m_scheduler.PendingCount(), 3u);
    Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_scheduler.PendingCount(), 0u);
}

TEST_F(SchedulerTest, WorkPostedWhileRunningWaitsForTheNextFrame) {
    int runs = 0;
    // The lambda refers to this variable by reference, so the variable has to outlive every run of
    // the posted work.
    std::function<void()> again = [&] {
        ++runs;
        m_scheduler.Post(again);  // would livelock if run in the same frame
    };
    m_scheduler.Post(again);
    Frame();
    EXPECT_EQ(runs, 1);
    Frame();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_scheduler.PendingCount(), 1u);
}

TEST_F(SchedulerTest, TimersFireInDueOrderThenCreationOrder) {
    auto& core = *m_scheduler.Core();
    std::vector<std::string> order;
    core.AddTimer(0.3, [&] { order.push_back("c"); });
    core.AddTimer(0.1, [&] { order.push_back("a"); });
    core.AddTimer(0.2, [&] { order.push_back("b1"); });
    core.AddTimer(0.2, [&] { order.push_back("b2"); });
    // Falls between b2 and c, so it would show up in the final order if canceling failed. Only the
    // first cancel reports true.
    auto late = core.AddTimer(0.25, [&] { order.push_back("canceled"); });
    EXPECT_TRUE(core.CancelTimer(late));
    EXPECT_FALSE(core.CancelTimer(late));

    // Frame takes milliseconds while AddTimer takes seconds: at 99 ms the 0.1 s timer is not yet
    // due, at 100 ms it is. The long frame then reaches 600 ms, past 0.2 and 0.3.
    Frame(99);
    EXPECT_TRUE(order.empty());
    Frame(1);  // exactly due
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    Frame(500);  // one long frame fires the rest in order
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b1", "b2", "c"}));
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
}

TEST_F(SchedulerTest, TimerWorkRunsBeforeTheQueueOfTheSameFrame) {
    std::vector<std::string> order;
    m_scheduler.Post([&] { order.push_back("posted"); });
    m_scheduler.Core()->AddTimer(0.01, [&] {
        order.push_back("timer");
        // Posted during the timer phase, before the queue is run, so it still makes this frame,
        // behind the work that was already queued.
        m_scheduler.Post([&] { order.push_back("posted by timer"); });
    });
    Frame(10);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "posted", "posted by timer"}));
}

TEST_F(SchedulerTest, ThrowingWorkIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    bool ranAfter = false;
    m_scheduler.Post([] { throw std::runtime_error("boom"); });
    m_scheduler.Post([&] { ranAfter = true; });
    Frame();
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(SchedulerTest, PostFromAnotherThreadRunsOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { m_scheduler.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // After the join the post is certain to be queued, so a single frame is enough to run it.
    worker.join();
    Frame();
    EXPECT_EQ(ranOn, mainThread);
}

TEST(SchedulerLifetime, ScopedSchedulerIsCurrentForItsLifetime) {
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
    {
        ScopedTaskScheduler outer;
        EXPECT_EQ(TaskScheduler::Current(), &outer);
        {
            // A nested scheduler takes over as current, and its destruction brings the outer one
            // back rather than leaving none.
            ScopedTaskScheduler inner;
            EXPECT_EQ(TaskScheduler::Current(), &inner);
        }
        EXPECT_EQ(TaskScheduler::Current(), &outer);
    }
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
}

TEST(SchedulerLifetime, DestroyingDropsPendingWorkUnrunAndLaterPostsToo) {
    auto alive = std::make_shared<int>(0);
    bool ran = false;
    std::shared_ptr<detail::SchedulerCore> core;
    {
        TaskScheduler scheduler;
        // Holding the core keeps it valid after its scheduler is gone, as a late completer would.
        core = scheduler.Core();
        scheduler.Post([&ran, alive] { ran = true; });
        core->AddTimer(1.0, [&ran, alive] { ran = true; });
        // One count for the local pointer and one for each of the two captures. The count falling
        // back to 1 later proves that both closures were destroyed, not merely left unrun.
        EXPECT_EQ(alive.use_count(), 3);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(alive.use_count(), 1);  // the captures were destroyed
    EXPECT_TRUE(core->IsClosed());
    core->Post([&ran, alive] { ran = true; });  // a late completion, e.g. from a worker thread
    EXPECT_EQ(core->PendingCount(), 0u);
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(SchedulerLifetime, APosterOutlivingItsSchedulerDropsWorkAndSaysSo) {
    auto alive = std::make_shared<int>(0);
    int ran = 0;
    TaskScheduler::Poster poster;
    // A default-constructed poster reports false like one whose scheduler has died, so callers
    // need no separate check.
    EXPECT_FALSE(poster.Post([&ran] { ++ran; })) << "a poster of no scheduler";
    {
        TaskScheduler scheduler;
        poster = scheduler.GetPoster();
        EXPECT_TRUE(poster.IsAlive());
        EXPECT_TRUE(poster.Post([&ran] { ++ran; }));
        scheduler.RunPending();
        EXPECT_EQ(ran, 1);
    }
    EXPECT_FALSE(poster.IsAlive());
    // The false return tells the caller that the work will not run; ran stays at 1 from the
    // earlier post.
    EXPECT_FALSE(poster.Post([&ran, alive] { ++ran; }));
    EXPECT_EQ(alive.use_count(), 1) << "the work was destroyed unrun";
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace engine
