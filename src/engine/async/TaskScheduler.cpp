/*
 * Forwards scheduling calls to a shared core and keeps one process-wide pointer to the current
 * scheduler. Other owners may hold the core longer than the scheduler lives, so the destructor
 * closes it explicitly instead of relying on its release.
 */
#include "engine/async/TaskScheduler.h"

#include "engine/async/detail/SchedulerCore.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<TaskScheduler*> g_current{nullptr};

}  // namespace

TaskScheduler::TaskScheduler() : m_core(std::make_shared<detail::SchedulerCore>()) {}

TaskScheduler::~TaskScheduler() {
    // Close while still current, so that destructors run by the teardown find their scheduler.
    Shutdown();
    // Clears the pointer only if it still names this scheduler. A failed exchange overwrites its
    // first argument, hence the local copy.
    TaskScheduler* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

TaskScheduler* TaskScheduler::Current() {
    return g_current.load(std::memory_order_acquire);
}

void TaskScheduler::SetCurrent(TaskScheduler* scheduler) {
    g_current.store(scheduler, std::memory_order_release);
}

void TaskScheduler::Post(std::function<void()> work) {
    m_core->Post(std::move(work));
}

bool TaskScheduler::Poster::Post(std::function<void()> work) const {
    // Locking keeps the core alive until the post is done, even if the scheduler is destroyed on
    // another thread meanwhile.
    std::shared_ptr<detail::SchedulerCore> core = m_core.lock();
    if (!core || core->IsClosed()) return false;
    core->Post(std::move(work));
    return true;
}

bool TaskScheduler::Poster::IsAlive() const {
    std::shared_ptr<detail::SchedulerCore> core = m_core.lock();
    return core && !core->IsClosed();
}

void TaskScheduler::SetTime(double unscaledSeconds) {
    m_core->SetTime(unscaledSeconds);
}

double TaskScheduler::Time() const {
    return m_core->Time();
}

void TaskScheduler::RunPending() {
    m_core->RunPending();
}

std::size_t TaskScheduler::PendingCount() const {
    return m_core->PendingCount();
}

std::size_t TaskScheduler::TimerCount() const {
    return m_core->TimerCount();
}

std::size_t TaskScheduler::SuspendedCount() const {
    return m_core->SuspendedCount();
}

void TaskScheduler::Shutdown() {
    m_core->Close();
}

}  // namespace engine
