/*
 * Flips a cancellation flag once and runs the callbacks registered for it, on request or when a
 * scheduler timer runs out. Cancel sets the flag and takes the callbacks and the timer in one
 * locked step, then works on its own copies with the lock released. The timer holds only a weak
 * pointer, so a pending deadline does not keep the state alive.
 */
#include "engine/async/detail/CancellationState.h"

#include "engine/app/Log.h"
#include "engine/async/TaskScheduler.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <utility>

namespace engine::detail {

CancellationState::~CancellationState() {
    if (m_timerCore) m_timerCore->CancelTimer(m_timer);
}

bool CancellationState::Cancel() {
    std::map<std::uint64_t, std::function<void()>> callbacks;
    std::shared_ptr<SchedulerCore> timerCore;
    SchedulerCore::TimerId timer = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_canceled.load(std::memory_order_relaxed)) return false;
        m_canceled.store(true, std::memory_order_release);
        callbacks.swap(m_callbacks);
        timerCore = std::move(m_timerCore);
        timer = m_timer;
        m_timer = 0;
    }
    if (timerCore) timerCore->CancelTimer(timer);
    // The lock is released by now, so a callback may call Register or Unregister on this state
    // without deadlocking; Unregister returns false there, since the map was already emptied.
    for (auto& [id, callback] : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("cancellation callback threw: {}", e.what());
        } catch (...) {
            Log::Error("cancellation callback threw an unknown exception");
        }
    }
    return true;
}

void CancellationState::CancelAfter(double milliseconds) {
    // The negated test also catches NaN, which cancels at once like 0.
    if (!(milliseconds > 0.0)) {
        Cancel();
        return;
    }
    std::shared_ptr<SchedulerCore> oldCore;
    SchedulerCore::TimerId oldTimer = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_canceled.load(std::memory_order_relaxed)) return;
        oldCore = std::move(m_timerCore);
        oldTimer = m_timer;
        m_timer = 0;
        if (!std::isinf(milliseconds)) {
            TaskScheduler* scheduler = TaskScheduler::Current();
            assert(scheduler && "CancelAfter needs a TaskScheduler");
            if (scheduler) {
                m_timerCore = scheduler->Core();
                // 250 ms becomes a delay of 0.25 s. The state must be owned by a shared_ptr, or
                // the weak pointer is empty and the deadline does nothing.
                m_timer = m_timerCore->AddTimer(milliseconds / 1000.0, [weak = weak_from_this()] {
                    if (auto self = weak.lock()) self->Cancel();
                });
            }
        }
    }
    if (oldCore) oldCore->CancelTimer(oldTimer);
}

std::uint64_t CancellationState::Register(std::function<void()> callback) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_canceled.load(std::memory_order_relaxed)) {
            std::uint64_t id = m_nextId++;
            m_callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    // Runs unlocked on the caller's thread. Stored ids start at 1, so 0 never names a kept
    // callback.
    callback();
    return 0;
}

bool CancellationState::Unregister(std::uint64_t id) {
    std::function<void()> dropped;  // destroyed after the lock: it may hold tasks
    std::lock_guard lock(m_mutex);
    auto it = m_callbacks.find(id);
    if (it == m_callbacks.end()) return false;
    dropped = std::move(it->second);
    m_callbacks.erase(it);
    return true;
}

}  // namespace engine::detail
