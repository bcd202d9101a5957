#pragma once
// The main-thread side of async tasks: the queue of continuations that the frame loop runs once
// per frame and the unscaled clock that delays count on. A scheduler must be current
// (SetCurrent) wherever a task is awaited, delayed or given a continuation.
//
// Destroying a scheduler closes it: queued continuations and timers are destroyed unrun, and
// every task coroutine still suspended under it is destroyed without resuming (its locals are
// destroyed, its task stays pending forever). Nothing leaks and nothing dangles: work completed
// later, even from another thread, is dropped.

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
class SchedulerCore;
}

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// The scheduler that awaits, delays and continuations use; null when none is installed.
    static TaskScheduler* Current();
    /// Installs `scheduler` (may be null) as the current one for every thread.
    static void SetCurrent(TaskScheduler* scheduler);

    /// Queues `work` to run on the main thread at the next RunPending. Safe from any thread.
    void Post(std::function<void()> work);

    /// A weak handle for posting to a scheduler from any thread without holding a pointer that
    /// could dangle: once the scheduler is closed or gone, Post drops the work and says so.
    class Poster {
    public:
        Poster() = default;
        /// Queues `work` for the scheduler's next RunPending; false (and `work` is destroyed
        /// unrun) when there is no scheduler any more. Any thread.
        bool Post(std::function<void()> work) const;
        /// True while the scheduler is open. Any thread; a hint only, Post decides.
        bool IsAlive() const;

    private:
        friend class TaskScheduler;
        explicit Poster(std::weak_ptr<detail::SchedulerCore> core) : m_core(std::move(core)) {}
        std::weak_ptr<detail::SchedulerCore> m_core;
    };
    /// A poster onto this scheduler.
    Poster GetPoster() const { return Poster(m_core); }

    /// Advances the unscaled (real or, headless, virtual) clock to `unscaledSeconds`. Main thread.
    void SetTime(double unscaledSeconds);
    /// The unscaled clock in seconds, as last set.
    double Time() const;

    /// One frame's task work (main thread, once per frame, not from inside a continuation):
    /// fires the timers due at Time() in due order (ties in creation order), then runs the
    /// continuations queued so far, in the order they were queued; this includes those that the
    /// timers just queued, so a delay's awaiter resumes in the frame the delay ends. Work queued
    /// while the continuations run waits for the next call. A throwing continuation is logged.
    void RunPending();

    /// Continuations queued for the next RunPending.
    std::size_t PendingCount() const;
    /// Delay and cancel-after timers that have not fired.
    std::size_t TimerCount() const;
    /// Task coroutines suspended under this scheduler and not resumed yet.
    std::size_t SuspendedCount() const;

    /// Closes the scheduler now, as its destructor would (see the top of this file). Idempotent.
    void Shutdown();

    /// Internal: the shared core that tasks and timers hold on to.
    const std::shared_ptr<detail::SchedulerCore>& Core() const { return m_core; }

private:
    std::shared_ptr<detail::SchedulerCore> m_core;
};

}  // namespace engine
