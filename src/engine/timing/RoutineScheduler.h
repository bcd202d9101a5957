#pragma once
// Runs the routines of all components: resumes each one when its wait is over.

#include "engine/timing/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

namespace detail {
struct RoutineEntry {
    RoutineHandle id = 0;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    std::coroutine_handle<Routine::promise_type> root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    long long suspendFrame = 0;
    bool stopped = false;
    bool running = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` up to its first wait and keeps it if it has not finished.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    /// Resumes routines whose frame, time or condition wait is over.
    void RunFrame();
    /// Resumes routines waiting for the end of the frame.
    void RunEndOfFrame();
    size_t Count() const;

private:
    void Resume(detail::RoutineEntry& entry);
    void Sweep();

    std::vector<std::unique_ptr<detail::RoutineEntry>> m_entries;
    // Entries per owner, so StopAll of a component without routines (every deactivation of
    // every component) costs a lookup instead of a scan.
    std::unordered_map<const Component*, int> m_countByOwner;
    RoutineHandle m_nextId = 1;
    int m_runDepth = 0;
};

}  // namespace engine
