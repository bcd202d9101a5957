#pragma once
// A scheduler that is current for exactly its own lifetime (tests, tools, the frame driver).

#include "engine/async/TaskScheduler.h"

namespace engine {

class ScopedTaskScheduler final : public TaskScheduler {
public:
    /// Creates a scheduler and makes it current; the previous one is remembered.
    ScopedTaskScheduler();
    /// Shuts this scheduler down while still current, then reinstalls the previous one.
    ~ScopedTaskScheduler();
    ScopedTaskScheduler(const ScopedTaskScheduler&) = delete;
    ScopedTaskScheduler& operator=(const ScopedTaskScheduler&) = delete;

private:
    TaskScheduler* m_previous;
};

}  // namespace engine
