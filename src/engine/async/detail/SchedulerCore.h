#pragma once
// The shared part of a TaskScheduler: the continuation queue, the delay timers and the registry
// of coroutines suspended on a task. Tasks and timers keep it alive by shared pointer, so work
// that completes after its scheduler is gone finds a closed core instead of a dangling one.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::detail {

class SchedulerCore {
public:
    using TimerId = std::uint64_t;
    using SuspensionId = std::uint64_t;

    SchedulerCore() = default;
    SchedulerCore(const SchedulerCore&) = delete;
    SchedulerCore& operator=(const SchedulerCore&) = delete;

    /// Queues `work` for the next RunPending. Any thread. Once closed, the work is destroyed unrun.
    void Post(std::function<void()> work);
    /// Queues the resumption of suspension `id` for the next RunPending. Any thread.
    void PostResume(SuspensionId id);

    /// Registers a coroutine suspended on a task (main thread). An `owned` frame belongs to the
    /// registry until it is resumed: Close destroys it. Foreign frames are only ever resumed.
    SuspensionId Suspend(std::coroutine_handle<> handle, bool owned);
    /// Forgets suspension `id` because its frame is going away by other means; unknown ids are fine.
    void Unregister(SuspensionId id);

    /// Calls `callback` from the first RunPending at which Time() >= now + delaySeconds.
    /// Ties fire in creation order. Returns 0 (and drops the callback) when closed.
    TimerId AddTimer(double delaySeconds, std::function<void()> callback);
    /// Removes a timer that has not fired; false when it already fired, was removed or is 0.
    bool CancelTimer(TimerId id);

    /// Sets the unscaled clock in seconds (main thread).
    void SetTime(double seconds);
    /// The unscaled clock in seconds.
    double Time() const;

    /// One frame's work (main thread, not re-entrant): due timers, then the queued continuations.
    void RunPending();

    /// Continuations queued for the next RunPending.
    std::size_t PendingCount() const;
    /// Timers that have not fired yet.
    std::size_t TimerCount() const;
    /// Coroutines suspended on a task that has not resumed them yet.
    std::size_t SuspendedCount() const;

    /// Tears down (main thread): destroys every owned suspended frame without resuming it, drops
    /// the queued continuations and the timers. Later posts are destroyed unrun. Idempotent.
    void Close();
    bool IsClosed() const;

private:
    struct Job {
        std::function<void()> work;
        SuspensionId resume = 0;  // nonzero: resume this suspension instead of running `work`
    };
    struct Suspended {
        std::coroutine_handle<> handle;
        bool owned = false;
    };
    using TimerKey = std::pair<double, TimerId>;

    void Enqueue(Job job);
    void RunJob(Job& job);

    mutable std::mutex m_mutex;
    std::vector<Job> m_queue;
    std::map<SuspensionId, Suspended> m_suspended;
    std::map<TimerKey, std::function<void()>> m_timers;
    std::unordered_map<TimerId, double> m_timerDue;
    double m_now = 0.0;
    std::uint64_t m_nextId = 1;  // timers and suspensions share it: one creation order
    bool m_closed = false;
    bool m_running = false;  // main thread only
};

}  // namespace engine::detail
