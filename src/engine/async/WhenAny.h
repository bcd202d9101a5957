#pragma once
// Waiting for the first of several tasks.

#include "engine/async/Task.h"
#include "engine/async/detail/TaskState.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
/// The WhenAny of type-erased states (defined in WhenAny.cpp).
Task<std::size_t> WhenAnyOf(const std::vector<std::shared_ptr<TaskStateBase>>& states);
}  // namespace detail

/// A task that succeeds with the index of the first of `tasks` to complete (succeeded, faulted
/// or canceled: inspect that task); among tasks already completed, the lowest index. The others
/// run on to their end, and their failures are taken as observed (never logged as unobserved).
/// An empty list is a programmer error (assertion; a faulted task otherwise).
template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const Task<T>& task : tasks) states.push_back(task.SharedState());
    return detail::WhenAnyOf(states);
}

/// WhenAny of tasks of mixed types: the index is the argument position.
template <class A, class B, class... Rest>
Task<std::size_t> WhenAny(const Task<A>& first, const Task<B>& second, const Task<Rest>&... rest) {
    return detail::WhenAnyOf({first.SharedState(), second.SharedState(), rest.SharedState()...});
}

}  // namespace engine
