#pragma once
// A few threads that share out numbered tasks (bands of rows of one picture) and return when
// all are done. The calling thread works too, so with no helper threads it simply runs them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RowWorkers {
public:
    /// Starts `helpers` threads besides the caller's (0: everything runs on the caller).
    explicit RowWorkers(int helpers);
    ~RowWorkers();
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    /// Runs task(0) .. task(tasks - 1), each once, spread over the threads; returns when all
    /// have finished. Not re-entrant; tasks must not throw.
    void Run(int tasks, const std::function<void(int)>& task);
    /// Helper threads running beside the caller.
    int helpers() const { return static_cast<int>(m_threads.size()); }

    /// Helpers for drawing: up to three, fewer on a machine with fewer cores;
    /// REEFSHOT_DRAW_THREADS sets the number of threads in all instead.
    static int DefaultHelpers();

private:
    void Loop();
    void Drain(const std::function<void(int)>& task, int tasks);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_task = nullptr;
    int m_tasks = 0;
    std::atomic<int> m_next{0};
    int m_busy = 0;
    uint64_t m_generation = 0;
    bool m_stop = false;
};

}  // namespace engine
