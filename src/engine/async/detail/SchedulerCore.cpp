#include "engine/async/detail/SchedulerCore.h"

#include "engine/app/Log.h"

#include <cassert>
#include <exception>
#include <limits>

namespace engine::detail {

void SchedulerCore::Post(std::function<void()> work) {
    Enqueue(Job{std::move(work), 0});
}

void SchedulerCore::PostResume(SuspensionId id) {
    Enqueue(Job{{}, id});
}

void SchedulerCore::Enqueue(Job job) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            m_queue.push_back(std::move(job));
            return;
        }
    }
    // Closed: `job` is destroyed here, outside the lock, since its captures may post again.
}

SchedulerCore::SuspensionId SchedulerCore::Suspend(std::coroutine_handle<> handle, bool owned) {
    std::lock_guard lock(m_mutex);
    // Registered even when closed: Close keeps draining until the registry stays empty.
    SuspensionId id = m_nextId++;
    m_suspended.emplace(id, Suspended{handle, owned});
    return id;
}

void SchedulerCore::Unregister(SuspensionId id) {
    std::lock_guard lock(m_mutex);
    m_suspended.erase(id);
}

SchedulerCore::TimerId SchedulerCore::AddTimer(double delaySeconds, std::function<void()> callback) {
    std::unique_lock lock(m_mutex);
    if (m_closed) {
        lock.unlock();
        return 0;  // `callback` is destroyed outside the lock
    }
    TimerId id = m_nextId++;
    double due = m_now + delaySeconds;
    m_timers.emplace(TimerKey{due, id}, std::move(callback));
    m_timerDue.emplace(id, due);
    return id;
}

bool SchedulerCore::CancelTimer(TimerId id) {
    std::function<void()> dropped;
    std::lock_guard lock(m_mutex);
    auto due = m_timerDue.find(id);
    if (due == m_timerDue.end()) return false;
    auto timer = m_timers.find(TimerKey{due->second, id});
    // Keep the callback alive past the lock: destroying it may release tasks that lock again.
    if (timer != m_timers.end()) {
        dropped = std::move(timer->second);
        m_timers.erase(timer);
    }
    m_timerDue.erase(due);
    return true;
}

void SchedulerCore::SetTime(double seconds) {
    std::lock_guard lock(m_mutex);
    m_now = seconds;
}

double SchedulerCore::Time() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void SchedulerCore::RunPending() {
    assert(!m_running && "TaskScheduler::RunPending called from inside a continuation");
    if (m_running) return;
    m_running = true;

    // Timers first, so that a delay due this frame also resumes its awaiter this frame. Timers
    // created while they fire wait for the next frame even when already due.
    std::uint64_t limit = 0;
    double now = 0.0;
    {
        std::lock_guard lock(m_mutex);
        limit = m_nextId;
        now = m_now;
    }
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_timers.begin();
            while (it != m_timers.end() && it->first.first <= now && it->first.second >= limit) ++it;
            if (it == m_timers.end() || it->first.first > now) break;
            callback = std::move(it->second);
            m_timerDue.erase(it->first.second);
            m_timers.erase(it);
        }
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("task timer threw: {}", e.what());
        } catch (...) {
            Log::Error("task timer threw an unknown exception");
        }
    }

    // Then the continuations queued so far; whatever they post waits for the next frame.
    std::vector<Job> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_queue);
    }
    for (Job& job : batch) RunJob(job);
    m_running = false;
}

void SchedulerCore::RunJob(Job& job) {
    try {
        if (job.resume == 0) {
            job.work();
            return;
        }
        std::coroutine_handle<> handle;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_suspended.find(job.resume);
            if (it == m_suspended.end()) return;  // its frame went away meanwhile
            handle = it->second.handle;
            m_suspended.erase(it);
        }
        handle.resume();
    } catch (const std::exception& e) {
        Log::Error("task continuation threw: {}", e.what());
    } catch (...) {
        Log::Error("task continuation threw an unknown exception");
    }
}

std::size_t SchedulerCore::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

std::size_t SchedulerCore::TimerCount() const {
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

std::size_t SchedulerCore::SuspendedCount() const {
    std::lock_guard lock(m_mutex);
    return m_suspended.size();
}

void SchedulerCore::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    // Destroying a frame runs its destructors, which may release tasks, cancel timers or even
    // start new work; keep draining until nothing is left.
    for (;;) {
        std::map<SuspensionId, Suspended> suspended;
        std::vector<Job> queue;
        std::map<TimerKey, std::function<void()>> timers;
        {
            std::lock_guard lock(m_mutex);
            if (m_suspended.empty() && m_queue.empty() && m_timers.empty()) return;
            suspended.swap(m_suspended);
            queue.swap(m_queue);
            timers.swap(m_timers);
            m_timerDue.clear();
        }
        for (auto& [id, entry] : suspended) {
            if (entry.owned) entry.handle.destroy();
        }
        queue.clear();
        timers.clear();
    }
}

bool SchedulerCore::IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

}  // namespace engine::detail
