#pragma once
// Task<T>: an asynchronous operation with a result of type T (or none, Task<void>), written as
// a C++20 coroutine (co_await, co_return). Modelled on C# tasks, on one main thread:
//
// - A task coroutine starts at once and runs synchronously up to its first real suspension.
// - `co_await task` continues at once when the task has completed; otherwise the awaiting
//   coroutine is resumed by the current TaskScheduler's RunPending after the task completes,
//   never inline inside the code that completed it.
// - An exception leaving the body faults the task and is thrown again to every awaiter; an
//   OperationCanceledException cancels it instead.
// - A task is a shared handle: copies refer to the same operation, which may be awaited many
//   times. When the last handle of a faulted task goes and nobody took its failure (await,
//   Result, Exception, a combinator), the failure is logged as an error, once.
// - Dropping every handle does not stop the work; use Forget() to say so on purpose.
// - While suspended on a task, a task coroutine's frame belongs to the scheduler it awaited
//   under: it is freed when it finishes, or destroyed unresumed when that scheduler goes.
//   Other coroutine types (routines) may await tasks too; their frames stay their owner's.

#include "engine/async/TaskScheduler.h"
#include "engine/async/detail/TaskState.h"

#include <cassert>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void>
class Task;

namespace detail {

/// Marks the promise of our own task coroutines: their suspended frames belong to the scheduler.
struct TaskPromiseBase {};

template <class T>
struct TaskPromiseReturn {
    std::shared_ptr<TaskState<T>> m_state = std::make_shared<TaskState<T>>();

    template <class U = T>
    void return_value(U&& value) {
        m_state->TrySetResult(std::forward<U>(value));
    }
};

template <>
struct TaskPromiseReturn<void> {
    std::shared_ptr<TaskState<void>> m_state = std::make_shared<TaskState<void>>();

    void return_void() { m_state->TrySetResult(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase, TaskPromiseReturn<T> {
    Task<T> get_return_object();
    // Eager, like C#: the body runs inside the call that creates the task.
    std::suspend_never initial_suspend() noexcept { return {}; }
    // The outcome is already published by return_value or unhandled_exception; the frame frees itself.
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { this->m_state->TryFail(std::current_exception()); }
};

template <class T>
struct TaskResultRef {
    using Type = const T&;
};
template <>
struct TaskResultRef<void> {
    using Type = void;
};

/// What `co_await task` suspends on.
template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : m_state(std::move(state)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    /// A frame destroyed while suspended here leaves the scheduler's registry.
    ~TaskAwaiter() {
        if (m_id != 0) m_core->Unregister(m_id);
    }

    bool await_ready() const noexcept { return m_state->IsCompleted(); }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        TaskScheduler* scheduler = TaskScheduler::Current();
        assert(scheduler && "a pending task was awaited with no TaskScheduler installed");
        if (!scheduler) return false;  // await_resume then fails the awaiting coroutine
        m_core = scheduler->Core();
        constexpr bool owned = std::is_base_of_v<TaskPromiseBase, Promise>;
        return m_state->AddResumeWaiter(m_core, handle, owned, m_id);
    }

    T await_resume() {
        m_id = 0;  // the scheduler already let go of this suspension
        m_state->MarkObserved();
        if constexpr (std::is_void_v<T>) {
            m_state->Value();
        } else {
            return m_state->Value();
        }
    }

private:
    std::shared_ptr<TaskState<T>> m_state;
    std::shared_ptr<SchedulerCore> m_core;
    SchedulerCore::SuspensionId m_id = 0;
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;
    /// What Result() gives: a reference to the value, or nothing for Task<void>.
    using ResultType = typename detail::TaskResultRef<T>::Type;

    /// An empty handle that refers to no operation (IsValid() is false).
    Task() = default;
    /// Internal: a handle on `state` (completion sources and combinators make tasks this way).
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : m_state(std::move(state)) {}

    /// True when this handle refers to an operation.
    bool IsValid() const noexcept { return m_state != nullptr; }
    explicit operator bool() const noexcept { return IsValid(); }

    /// True once the operation has ended: succeeded, faulted or canceled.
    bool IsCompleted() const { return State().IsCompleted(); }
    /// True once the operation has succeeded.
    bool IsCompletedSuccessfully() const { return State().Status() == detail::TaskStatus::Succeeded; }
    /// True once the operation has failed with an exception other than a cancellation.
    bool IsFaulted() const { return State().Status() == detail::TaskStatus::Faulted; }
    /// True once the operation has been canceled.
    bool IsCanceled() const { return State().Status() == detail::TaskStatus::Canceled; }

    /// The result of a completed task; throws its failure (OperationCanceledException when
    /// canceled). Reading it before completion is a programmer error (assertion).
    ResultType Result() const {
        State().MarkObserved();
        return State().Value();
    }

    /// The failure of a faulted task, or the OperationCanceledException of a canceled one;
    /// null while pending or after success. Counts as observing the failure.
    std::exception_ptr Exception() const {
        State().MarkObserved();
        return State().Failure();
    }

    /// Calls `callback` with this task from the current scheduler's RunPending after the task
    /// completes (the next RunPending when it already has). The callback observes nothing by
    /// itself: read Result() or Exception() in it to take a failure.
    void ContinueWith(std::function<void(const Task&)> callback) const {
        TaskScheduler* scheduler = TaskScheduler::Current();
        assert(scheduler && "ContinueWith needs a TaskScheduler");
        if (!scheduler) return;
        detail::TaskState<T>* raw = &State();
        // The callback holds no handle while it waits, so an operation that never ends leaks nothing.
        raw->AddInlineWaiter([raw, core = scheduler->Core(), callback = std::move(callback)]() mutable {
            auto self = std::static_pointer_cast<detail::TaskState<T>>(raw->shared_from_this());
            core->Post([self = std::move(self), callback = std::move(callback)] { callback(Task(self)); });
        });
    }

    /// Lets the operation run on without this handle. A failure is still logged when the last
    /// handle goes. The handle is empty afterwards.
    void Forget() noexcept { m_state.reset(); }

    /// A task that has already succeeded with `value`.
    template <class U>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    static Task FromResult(U&& value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult(T(std::forward<U>(value)));
        return Task(std::move(state));
    }

    /// A Task<void> that has already succeeded.
    static Task CompletedTask()
        requires std::is_void_v<T>
    {
        auto state = std::make_shared<detail::TaskState<void>>();
        state->TrySetResult();
        return Task(std::move(state));
    }

    /// A task that has already failed with `failure` (canceled for an OperationCanceledException).
    static Task FromException(std::exception_ptr failure) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TryFail(std::move(failure));
        return Task(std::move(state));
    }

    /// A task that has already failed with a copy of `exception`.
    template <class E>
        requires std::derived_from<std::decay_t<E>, std::exception>
    static Task FromException(E&& exception) {
        return FromException(std::make_exception_ptr(std::forward<E>(exception)));
    }

    /// A task that has already been canceled.
    static Task FromCanceled() {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TryCancel();
        return Task(std::move(state));
    }

    /// Awaits the operation (see the top of this file).
    detail::TaskAwaiter<T> operator co_await() const {
        assert(m_state && "an empty Task was awaited");
        return detail::TaskAwaiter<T>(m_state);
    }

    /// Internal: the shared state, for combinators.
    const std::shared_ptr<detail::TaskState<T>>& SharedState() const noexcept { return m_state; }

private:
    detail::TaskState<T>& State() const {
        assert(m_state && "an empty Task was used");
        if (!m_state) throw std::logic_error("an empty Task was used");
        return *m_state;
    }

    std::shared_ptr<detail::TaskState<T>> m_state;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    return Task<T>(this->m_state);
}

}  // namespace engine
