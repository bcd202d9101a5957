#pragma once
// The shared state behind a Task: its outcome and whoever waits for it. Coroutine promises,
// completion sources and combinators complete it; Task handles read it. Completion may come
// from any thread; everything that waits is told exactly once.

#include "engine/async/detail/SchedulerCore.h"

#include <atomic>
#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::detail {

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const noexcept { return m_status.load(std::memory_order_acquire); }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }

    /// Someone took the outcome (awaited it, read the result or the failure, or a combinator
    /// took charge of it): a failure is then not reported as unobserved.
    void MarkObserved() noexcept { m_observed.store(true, std::memory_order_relaxed); }

    /// The failure of a faulted or canceled task; null while pending or after success.
    std::exception_ptr Failure() const noexcept { return IsCompleted() ? m_failure : nullptr; }
    /// Throws the failure of a faulted or canceled task; asserts (logic_error) while pending.
    void RethrowIfFailed() const;

    /// Completes with `failure`: canceled when it is an OperationCanceledException, else faulted.
    /// False when already completed.
    bool TryFail(std::exception_ptr failure);
    /// Completes as canceled. False when already completed.
    bool TryCancel();

    /// Registers coroutine `handle` to be resumed through `core` when this completes; `id`
    /// receives its suspension. False (nothing registered) when already completed.
    bool AddResumeWaiter(const std::shared_ptr<SchedulerCore>& core, std::coroutine_handle<> handle,
                         bool owned, SchedulerCore::SuspensionId& id);
    /// Runs `callback` on the completing thread right after completion, or at once when already
    /// completed. For combinators only: the callback may only complete other states.
    void AddInlineWaiter(std::function<void()> callback);

protected:
    TaskStateBase() = default;
    /// Reports an unobserved failure.
    ~TaskStateBase();

    /// Completes as `status`, first calling `store` under the lock to keep the outcome.
    template <class Store>
    bool Complete(TaskStatus status, Store&& store);

private:
    struct Waiter {
        std::shared_ptr<SchedulerCore> core;  // null: an inline callback
        SchedulerCore::SuspensionId id = 0;
        std::function<void()> callback;
    };

    static void Dispatch(std::vector<Waiter>& waiters);

    std::mutex m_mutex;
    std::atomic<TaskStatus> m_status{TaskStatus::Pending};
    std::atomic<bool> m_observed{false};
    std::exception_ptr m_failure;
    std::vector<Waiter> m_waiters;

};

template <class Store>
bool TaskStateBase::Complete(TaskStatus status, Store&& store) {
    std::vector<Waiter> waiters;
    {
        std::lock_guard lock(m_mutex);
        if (m_status.load(std::memory_order_relaxed) != TaskStatus::Pending) return false;
        store();
        m_status.store(status, std::memory_order_release);
        waiters.swap(m_waiters);
    }
    Dispatch(waiters);
    return true;
}

/// The state of a task with a value of type T.
template <class T>
class TaskState final : public TaskStateBase {
public:
    TaskState() = default;

    /// Completes successfully with `value`. False when already completed.
    template <class U>
    bool TrySetResult(U&& value) {
        return Complete(TaskStatus::Succeeded, [&] { m_value.emplace(std::forward<U>(value)); });
    }
    /// The value of a successful task; throws the failure otherwise.
    const T& Value() const {
        RethrowIfFailed();
        return *m_value;
    }

private:
    std::optional<T> m_value;
};

/// The state of a task without a value.
template <>
class TaskState<void> final : public TaskStateBase {
public:
    TaskState() = default;

    /// Completes successfully. False when already completed.
    bool TrySetResult() {
        return Complete(TaskStatus::Succeeded, [] {});
    }
    /// Returns for a successful task; throws the failure otherwise.
    void Value() const { RethrowIfFailed(); }
};

}  // namespace engine::detail
