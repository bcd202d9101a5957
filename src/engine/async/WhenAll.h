#pragma once
// Waiting for every one of several tasks.

#include "engine/async/Task.h"
#include "engine/async/detail/TaskState.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

// Collects the outcomes as they come, so that a pending input is never held by the join.
template <class T>
struct JoinAll {
    using Result = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
    using Slot = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

    explicit JoinAll(std::size_t count) : remaining(count), statuses(count), slots(count), failures(count) {}

    void Record(std::size_t index, const TaskState<T>& input) {
        statuses[index] = input.Status();
        if (statuses[index] == TaskStatus::Succeeded) {
            if constexpr (std::is_void_v<T>) {
                slots[index] = true;
            } else {
                slots[index].emplace(input.Value());
            }
        } else {
            failures[index] = input.Failure();
        }
        if (remaining.fetch_sub(1, std::memory_order_acq_rel) == 1) Finish();
    }

    void Finish() {
        // Like C#: any fault wins (the first in list order), then any cancellation.
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            if (statuses[i] == TaskStatus::Faulted) {
                result->TryFail(failures[i]);
                return;
            }
        }
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            if (statuses[i] == TaskStatus::Canceled) {
                result->TryFail(failures[i]);
                return;
            }
        }
        if constexpr (std::is_void_v<T>) {
            result->TrySetResult();
        } else {
            std::vector<T> values;
            values.reserve(slots.size());
            for (std::optional<T>& slot : slots) values.push_back(std::move(*slot));
            result->TrySetResult(std::move(values));
        }
    }

    // Each input writes its own slot before the last decrement; Finish reads them after it.
    std::atomic<std::size_t> remaining;
    std::vector<TaskStatus> statuses;
    std::vector<Slot> slots;
    std::vector<std::exception_ptr> failures;
    std::shared_ptr<TaskState<Result>> result = std::make_shared<TaskState<Result>>();
};

template <class T>
Task<typename JoinAll<T>::Result> WhenAllOf(const std::vector<Task<T>>& tasks) {
    using Result = typename JoinAll<T>::Result;
    if (tasks.empty()) {
        if constexpr (std::is_void_v<T>) {
            return Task<void>::CompletedTask();
        } else {
            return Task<Result>::FromResult(Result{});
        }
    }
    auto join = std::make_shared<JoinAll<T>>(tasks.size());
    for (const Task<T>& task : tasks) {
        assert(task.IsValid() && "WhenAll of an empty Task");
        task.SharedState()->MarkObserved();
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        TaskState<T>* input = tasks[i].SharedState().get();
        // The input is alive while it runs its own completion callbacks.
        input->AddInlineWaiter([join, i, input] { join->Record(i, *input); });
    }
    return Task<Result>(join->result);
}

}  // namespace detail

/// A task that succeeds with every result, in list order, once all of `tasks` have completed.
/// When some failed it fails instead, after all have ended: with the first fault in list order,
/// else canceled. The inputs' failures count as observed. An empty list succeeds at once.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(const std::vector<Task<T>>& tasks) {
    return detail::WhenAllOf(tasks);
}

/// WhenAll for tasks without a value: succeeds once all have succeeded.
inline Task<void> WhenAll(const std::vector<Task<void>>& tasks) {
    return detail::WhenAllOf(tasks);
}

}  // namespace engine
