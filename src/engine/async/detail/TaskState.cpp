/*
 * Settles how a task ends when it does not succeed, and passes completion on to its waiters.
 * TryFail sorts a failure into canceled or faulted and hands it to Complete, where the first
 * outcome wins and Dispatch runs after the lock is released. Adding a waiter checks the status
 * under that same lock, so a waiter is either stored before completion or learns of it right away.
 */
#include "engine/async/detail/TaskState.h"

#include "engine/app/Log.h"
#include "engine/async/OperationCanceledException.h"

#include <string>

namespace engine::detail {
namespace {

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

// Only Faulted is reported: a canceled task ends silently even when nobody observed it.
TaskStateBase::~TaskStateBase() {
    if (m_status.load(std::memory_order_acquire) == TaskStatus::Faulted &&
        !m_observed.load(std::memory_order_relaxed)) {
        Log::Error("unobserved task failure: {}", Describe(m_failure));
    }
}

void TaskStateBase::RethrowIfFailed() const {
    switch (Status()) {
        case TaskStatus::Pending:
            assert(false && "the outcome of a task was read before it completed; co_await it instead");
            throw std::logic_error("the outcome of a task was read before it completed");
        case TaskStatus::Succeeded:
            return;
        case TaskStatus::Faulted:
        case TaskStatus::Canceled:
            // Read without the mutex: Status() loads with acquire, which pairs with the release
            // store Complete makes after m_failure is written.
            std::rethrow_exception(m_failure);
    }
}

bool TaskStateBase::TryFail(std::exception_ptr failure) {
    if (!failure) {
        assert(false && "a task cannot fail with a null exception");
        failure = std::make_exception_ptr(std::logic_error("a task failed with a null exception"));
    }
    bool canceled = false;
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        canceled = true;
    } catch (...) {
    }
    return Complete(canceled ? TaskStatus::Canceled : TaskStatus::Faulted,
                    [&] { m_failure = std::move(failure); });
}

bool TaskStateBase::TryCancel() {
    // Spares building an exception for a finished task; if another thread completes it after this
    // check, Complete still returns false.
    if (IsCompleted()) return false;
    return TryFail(std::make_exception_ptr(OperationCanceledException()));
}

bool TaskStateBase::AddResumeWaiter(const std::shared_ptr<SchedulerCore>& core, std::coroutine_handle<> handle,
                                    bool owned, SchedulerCore::SuspensionId& id) {
    std::lock_guard lock(m_mutex);
    if (m_status.load(std::memory_order_relaxed) != TaskStatus::Pending) return false;
    // Suspend takes the core's mutex while this state's is held: the lock order is state first,
    // then core.
    id = core->Suspend(handle, owned);
    m_waiters.push_back(Waiter{core, id, {}});
    return true;
}

void TaskStateBase::AddInlineWaiter(std::function<void()> callback) {
    {
        std::lock_guard lock(m_mutex);
        if (m_status.load(std::memory_order_relaxed) == TaskStatus::Pending) {
            m_waiters.push_back(Waiter{nullptr, 0, std::move(callback)});
            return;
        }
    }
    callback();
}

void TaskStateBase::Dispatch(std::vector<Waiter>& waiters) {
    for (Waiter& waiter : waiters) {
        if (waiter.core) {
            // Posts the id, not the handle: the coroutine resumes in a RunPending, and is skipped
            // if its frame was unregistered by then.
            waiter.core->PostResume(waiter.id);
            continue;
        }
        try {
            waiter.callback();
        } catch (const std::exception& e) {
            Log::Error("task completion callback threw: {}", e.what());
        } catch (...) {
            Log::Error("task completion callback threw an unknown exception");
        }
    }
}

}  // namespace engine::detail
