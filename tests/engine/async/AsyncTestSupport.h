#pragma once
// Shared fixture of the async tests: a scheduler of its own on virtual time, and a probe that
// counts the coroutine frames still alive.

#include "engine/async/ScopedTaskScheduler.h"

#include <gtest/gtest.h>

namespace engine::testing {

class AsyncTest : public ::testing::Test {
protected:
    /// Advances virtual time by `milliseconds` and runs one frame.
    void Frame(double milliseconds = 0.0) {
        m_scheduler.SetTime(m_scheduler.Time() + milliseconds / 1000.0);
        m_scheduler.RunPending();
    }
    /// Runs `count` frames of `milliseconds` each.
    void Frames(int count, double milliseconds) {
        for (int i = 0; i < count; ++i) Frame(milliseconds);
    }

    ScopedTaskScheduler m_scheduler;
};

/// Lives in a coroutine frame; `alive` counts the frames not yet destroyed.
class FrameProbe {
public:
    explicit FrameProbe(int& alive) : m_alive(&alive) { ++*m_alive; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    ~FrameProbe() { --*m_alive; }

private:
    int* m_alive;
};

}  // namespace engine::testing
