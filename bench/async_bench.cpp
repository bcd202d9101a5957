// Cost of the async-task facility: awaiting completed tasks, and a frame in which many delays end.

#include "engine/async/Delay.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/Task.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Task;

Task<int> Chain(int depth) {
    if (depth == 0) co_return 0;
    co_return 1 + co_await Chain(depth - 1);
}

Task<int> AwaitEach(const std::vector<Task<int>>& tasks) {
    int sum = 0;
    for (const Task<int>& task : tasks) sum += co_await task;
    co_return sum;
}

Task<void> Sleeper(double ms, int& woken) {
    co_await engine::Delay(ms);
    ++woken;
}

// 1,000 nested coroutines, each awaiting the already-completed one it started.
void BM_AwaitCompletedChain(benchmark::State& state) {
    engine::ScopedTaskScheduler scheduler;
    for (auto _ : state) {
        Task<int> top = Chain(1000);
        benchmark::DoNotOptimize(top.Result());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AwaitCompletedChain);

// One coroutine awaiting 1,000 completed tasks in turn (no frame allocation per await).
void BM_AwaitCompletedTasks(benchmark::State& state) {
    engine::ScopedTaskScheduler scheduler;
    std::vector<Task<int>> tasks;
    for (int i = 0; i < 1000; ++i) tasks.push_back(Task<int>::FromResult(i));
    for (auto _ : state) {
        Task<int> sum = AwaitEach(tasks);
        benchmark::DoNotOptimize(sum.Result());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AwaitCompletedTasks);

// The frame in which 1,000 pending delays end: timers fire, awaiters resume, frames are freed.
void BM_ThousandDelaysInOneFrame(benchmark::State& state) {
    engine::ScopedTaskScheduler scheduler;
    double now = 0.0;
    int woken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) Sleeper(1.0 + i % 7, woken).Forget();
        now += 1.0;
        scheduler.SetTime(now);
        state.ResumeTiming();
        scheduler.RunPending();
    }
    if (woken != static_cast<int>(state.iterations()) * 1000) state.SkipWithError("delays did not all end");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandDelaysInOneFrame);

}  // namespace

BENCHMARK_MAIN();
