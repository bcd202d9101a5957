/*
 * Tests the promise side of the async module, where code that is not a coroutine settles a task
 * through a TaskCompletionSource. The first completion fixes the outcome, and later attempts
 * either return false through the TrySet calls or trip an assertion through SetResult. Copies of a
 * source share one task, so a worker thread can complete it through its own copy. The awaiting
 * coroutine still resumes on the main thread, and only when the test pumps a frame.
 */
#include "engine/async/TaskCompletionSource.h"

#include "AsyncTestSupport.h"
#include "engine/async/OperationCanceledException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using CompletionSourceTest = testing::AsyncTest;

Task<int> Plus(Task<int> inner, int n) {
    co_return co_await inner + n;
}

// Every way to complete a source, and the status it gives.
struct Completion {
    const char* name;
    // Returns what the TrySet call returned: true only for the call that settled the task.
    std::function<bool(TaskCompletionSource<int>&)> attempt;
    bool succeeded, faulted, canceled;
};

const Completion kCompletions[] = {
    {"result", [](auto& s) { return s.TrySetResult(1); }, true, false, false},
    {"exception", [](auto& s) { return s.TrySetException(std::make_exception_ptr(std::runtime_error("x"))); }, false,
     true, false},
    {"canceled", [](auto& s) { return s.TrySetCanceled(); }, false, false, true},
};

// Runs all nine ordered pairs, including each kind followed by itself. The status must match the
// first attempt even after the second was refused. Reading Exception() at the end of a round marks
// a failure as observed, so dropping the faulted task logs no error.
TEST_F(CompletionSourceTest, OnlyTheFirstCompletionCounts) {
    for (const Completion& first : kCompletions) {
        for (const Completion& second : kCompletions) {
            TaskCompletionSource<int> source;
            Task<int> task = source.GetTask();
            ASSERT_TRUE(first.attempt(source)) << first.name;
            EXPECT_FALSE(second.attempt(source)) << first.name << " then " << second.name;
            EXPECT_EQ(task.IsCompletedSuccessfully(), first.succeeded) << first.name << " then " << second.name;
            EXPECT_EQ(task.IsFaulted(), first.faulted) << first.name << " then " << second.name;
            EXPECT_EQ(task.IsCanceled(), first.canceled) << first.name << " then " << second.name;
            (void)task.Exception();
        }
    }
}

TEST_F(CompletionSourceTest, CopiesShareOneTask) {
    TaskCompletionSource<std::string> source;
    TaskCompletionSource<std::string> copy = source;
    copy.SetResult("shared");
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_EQ(source.GetTask().Result(), "shared");
}

TEST_F(CompletionSourceTest, VoidSourceCompletesAndRefusesAgain) {
    TaskCompletionSource<void> source;
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_TRUE(source.GetTask().IsCompletedSuccessfully());
}

TEST_F(CompletionSourceTest, ASecondSetResultIsAProgrammerError) {
#ifndef NDEBUG
    TaskCompletionSource<int> source;
    source.SetResult(1);
    // The death test runs its statement in a child process, so the abort does not end the test
    // run.
    EXPECT_DEATH(source.SetResult(2), "already completed");
#else
    GTEST_SKIP() << "assertions are off";
#endif
}

TEST_F(CompletionSourceTest, CompletionFromAWorkerThreadResumesOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    // Plus suspends at once because the source is still pending; its result will be 41 + 1.
    Task<int> sum = Plus(source.GetTask(), 1);
    sum.ContinueWith([&](const Task<int>&) { resumedOn = std::this_thread::get_id(); });
    std::thread worker([source]() mutable { source.SetResult(41); });
    worker.join();
    EXPECT_FALSE(sum.IsCompleted()) << "the awaiter waits for the main thread";
    // The first frame resumes Plus, which completes sum and posts the continuation; the second
    // frame runs that continuation and fills resumedOn.
    Frames(2, 0);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_EQ(resumedOn, mainThread);
}

TEST_F(CompletionSourceTest, ManyWorkersRaceAndExactlyOneWins) {
    TaskCompletionSource<int> source;
    std::atomic<int> winners{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i) {
        workers.emplace_back([source, i, &winners]() mutable {
            if (source.TrySetResult(i)) ++winners;
        });
    }
    // Joining first makes the count final before it is read.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_TRUE(source.GetTask().IsCompletedSuccessfully());
}

}  // namespace
}  // namespace engine
