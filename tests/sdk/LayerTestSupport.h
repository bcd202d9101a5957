#pragma once
// A fresh engine per test with tweens, an event system and a task scheduler on the engine's
// unscaled clock (as the frame driver wires them), stepped at a fixed 60 frames a second.

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

namespace Ambrix::testing {

inline constexpr double kFrame = 1.0 / 60.0;

class LayerTest : public ::testing::Test {
protected:
    LayerTest() {
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::TaskScheduler* tasks = &m_tasks;
        m_engine.AddPhaseHook(engine::FramePhase::Tasks, [tasks] {
            tasks->SetTime(engine::Time::unscaledTimeAsDouble());
            tasks->RunPending();
        });
        m_events = &engine::EventSystem::Install(m_engine);
    }
    ~LayerTest() override {
        engine::Input::Reset();
        engine::Screen::Reset();
    }

    void Frame(double seconds = kFrame) { m_engine.Step(seconds); }
    void Run(double seconds) { m_engine.Run(seconds, kFrame); }

    engine::Engine m_engine;
    engine::TweenManager& m_tweens = engine::TweenManager::Install(m_engine);
    engine::ScopedTaskScheduler m_tasks;
    engine::EventSystem* m_events = nullptr;
};

}  // namespace Ambrix::testing
