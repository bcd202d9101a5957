/*
 * Shares numbered tasks between the caller and a fixed set of helper threads. Run publishes a job
 * under the mutex and raises the generation; each helper wakes, draws task numbers from one atomic
 * counter, and reports back through m_busy.
 */
#include "platform/sdl/RowWorkers.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

RowWorkers::RowWorkers(int helpers) {
    // Started in the body, when the members Loop uses are already initialised.
    for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { Loop(); });
}

RowWorkers::~RowWorkers() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so a helper about to wait cannot miss it.
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

int RowWorkers::DefaultHelpers() {
    // REEFSHOT_DRAW_THREADS=N draws on N threads in all (1: only the caller), for measuring.
    if (const char* env = std::getenv("REEFSHOT_DRAW_THREADS")) {
        const int threads = std::atoi(env);
        if (threads >= 1) return std::min(threads, 16) - 1;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // 8 cores give 3 helpers, 2 give 1; an unknown count (0) gives none.
    return cores <= 1 ? 0 : static_cast<int>(std::min(cores - 1, 3u));
}

void RowWorkers::Drain(const std::function<void(int)>& task, int tasks) {
    for (int i = m_next.fetch_add(1); i < tasks; i = m_next.fetch_add(1)) task(i);
}

void RowWorkers::Run(int tasks, const std::function<void(int)>& task) {
    if (m_threads.empty() || tasks <= 1) {
        for (int i = 0; i < tasks; ++i) task(i);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_task = &task;
        m_tasks = tasks;
        m_next = 0;
        // Counts every helper, even one that finds no task left, so none still holds the pointer
        // to `task` when Run returns.
        m_busy = static_cast<int>(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
    Drain(task, tasks);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_task = nullptr;
}

void RowWorkers::Loop() {
    uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Comparing generations lets a helper that was not yet waiting at the notify still find
        // the job.
        m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
        if (m_stop) return;
        seen = m_generation;
        const std::function<void(int)>* task = m_task;
        const int tasks = m_tasks;
        lock.unlock();
        Drain(*task, tasks);
        lock.lock();
        if (--m_busy == 0) m_done.notify_all();
    }
}

}  // namespace engine
