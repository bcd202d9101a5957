#pragma once
// Giving a task a deadline on the scheduler's unscaled clock.

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/detail/SchedulerCore.h"
#include "engine/async/detail/TaskState.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace detail {

template <class T>
using TimeoutResult = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

template <class T>
TimeoutResult<T> FinishedInTime(const TaskState<T>& input) {
    if constexpr (std::is_void_v<T>) {
        input.Value();
        return true;
    } else {
        return TimeoutResult<T>(input.Value());
    }
}

template <class T>
Task<TimeoutResult<T>> WithTimeoutOf(const Task<T>& task, double milliseconds) {
    using Result = TimeoutResult<T>;
    assert(task.IsValid() && "WithTimeout of an empty Task");
    const std::shared_ptr<TaskState<T>>& input = task.SharedState();
    // Whatever comes after the deadline is dropped, failures included.
    input->MarkObserved();
    auto result = std::make_shared<TaskState<Result>>();
    if (!input->IsCompleted()) {
        if (!(milliseconds > 0.0)) {
            result->TrySetResult(Result{});
            return Task<Result>(std::move(result));
        }
    }
    std::shared_ptr<SchedulerCore> core;
    SchedulerCore::TimerId timer = 0;
    if (!input->IsCompleted() && !std::isinf(milliseconds)) {
        TaskScheduler* scheduler = TaskScheduler::Current();
        assert(scheduler && "WithTimeout needs a TaskScheduler");
        if (!scheduler) return Task<Result>::FromException(std::logic_error("WithTimeout needs a TaskScheduler"));
        core = scheduler->Core();
        timer = core->AddTimer(milliseconds / 1000.0, [result] { result->TrySetResult(Result{}); });
    }
    TaskState<T>* raw = input.get();  // alive while it runs its own completion callbacks
    raw->AddInlineWaiter([result, core, timer, raw] {
        if (result->IsCompleted()) return;  // too late
        if (raw->Status() == TaskStatus::Succeeded) {
            result->TrySetResult(FinishedInTime(*raw));
        } else {
            result->TryFail(raw->Failure());
        }
        if (core) core->CancelTimer(timer);
    });
    return Task<Result>(std::move(result));
}

}  // namespace detail

/// A task that succeeds with the result of `task` when it ends within `milliseconds` of the
/// current scheduler's unscaled time, or with nullopt at the deadline (at once for 0 or less,
/// never for infinity). A failure in time is passed on; the work left behind at the deadline
/// runs on, and whatever it ends with later is dropped. Within one frame, the work is in time
/// only when it completed before the deadline's timer fired (its own awaits resume after it).
template <class T>
    requires(!std::is_void_v<T>)
Task<std::optional<T>> WithTimeout(const Task<T>& task, double milliseconds) {
    return detail::WithTimeoutOf(task, milliseconds);
}

/// WithTimeout for a task without a value: true when it succeeded in time, false at the deadline.
inline Task<bool> WithTimeout(const Task<void>& task, double milliseconds) {
    return detail::WithTimeoutOf(task, milliseconds);
}

}  // namespace engine
