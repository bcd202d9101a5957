#pragma once
// The producer side of a Task that no coroutine computes: a callback-style operation (an ad load,
// a bridge reply) completes it, possibly from another thread. Copies share one task. The first
// completion wins; later ones are refused.

#include "engine/async/Task.h"
#include "engine/async/detail/TaskState.h"

#include <cassert>
#include <concepts>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void>
class TaskCompletionSource {
public:
    /// A source with a fresh pending task.
    TaskCompletionSource() : m_state(std::make_shared<detail::TaskState<T>>()) {}

    /// The task this source completes (every call gives a handle on the same task).
    Task<T> GetTask() const { return Task<T>(m_state); }
    /// True once the task has been completed in any way.
    bool IsCompleted() const { return m_state->IsCompleted(); }

    /// Completes the task with `value`; false (and nothing changes) when already completed.
    template <class U = T>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    bool TrySetResult(U&& value) {
        return m_state->TrySetResult(std::forward<U>(value));
    }
    /// Completes a Task<void>; false when already completed.
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return m_state->TrySetResult();
    }
    /// Faults the task with `failure` (cancels it for an OperationCanceledException); false when
    /// already completed.
    bool TrySetException(std::exception_ptr failure) { return m_state->TryFail(std::move(failure)); }
    /// Cancels the task; false when already completed.
    bool TrySetCanceled() { return m_state->TryCancel(); }

    /// TrySetResult that must succeed: completing twice is a programmer error (assertion).
    template <class U = T>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    void SetResult(U&& value) {
        [[maybe_unused]] bool first = TrySetResult(std::forward<U>(value));
        assert(first && "SetResult on a TaskCompletionSource that has already completed");
    }
    /// TrySetResult for Task<void> that must succeed (assertion).
    void SetResult()
        requires std::is_void_v<T>
    {
        [[maybe_unused]] bool first = TrySetResult();
        assert(first && "SetResult on a TaskCompletionSource that has already completed");
    }
    /// TrySetException that must succeed (assertion).
    void SetException(std::exception_ptr failure) {
        [[maybe_unused]] bool first = TrySetException(std::move(failure));
        assert(first && "SetException on a TaskCompletionSource that has already completed");
    }
    /// TrySetCanceled that must succeed (assertion).
    void SetCanceled() {
        [[maybe_unused]] bool first = TrySetCanceled();
        assert(first && "SetCanceled on a TaskCompletionSource that has already completed");
    }

private:
    std::shared_ptr<detail::TaskState<T>> m_state;
};

}  // namespace engine
