/*
 * Nests schedulers like a stack, but leaves the current pointer alone if another scheduler has
 * replaced this one.
 */
#include "engine/async/ScopedTaskScheduler.h"

namespace engine {

ScopedTaskScheduler::ScopedTaskScheduler() : m_previous(TaskScheduler::Current()) {
    TaskScheduler::SetCurrent(this);
}

ScopedTaskScheduler::~ScopedTaskScheduler() {
    Shutdown();
    if (TaskScheduler::Current() == this) TaskScheduler::SetCurrent(m_previous);
}

}  // namespace engine
