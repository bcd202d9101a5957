#pragma once
// A fresh engine per test with tweens, an event system and a task scheduler on the engine's
// unscaled clock (as the frame driver wires them), stepped at a fixed 60 frames a second, and a
// stand-in ad network of its own.

#include "platform/admob/AdNetwork.h"

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/app/Settings.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

namespace engine::standin::admob::testing {

inline constexpr double kFrame = 1.0 / 60.0;

/// Settings for tests: fills always, a tenth of a second to load, nothing automatic.
inline AdNetworkSettings QuietSettings() {
    AdNetworkSettings s;
    s.fillRate = 1.0;
    s.latencySeconds = 0.1;
    s.bannerRefreshSeconds = 0;
    return s;
}

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        Input::Reset();
        Screen::Reset();
        Application::Reset();
        Settings::Reset();
        TaskScheduler* tasks = &m_tasks;
        m_engine.AddPhaseHook(FramePhase::Tasks, [tasks] {
            tasks->SetTime(Time::unscaledTimeAsDouble());
            tasks->RunPending();
        });
        m_events = &EventSystem::Install(m_engine);
    }
    ~EngineFixture() override {
        Input::Reset();
        Screen::Reset();
        Application::Reset();
        Settings::Reset();
    }

    /// One frame of 1/60 s (or `seconds`).
    void Frame(double seconds = kFrame) { m_engine.Step(seconds); }
    /// Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds) { m_engine.Run(seconds, kFrame); }
    /// Frames until `done` holds, at most `seconds`; false when it never did.
    template <class Pred>
    bool RunUntil(Pred done, double seconds = 10) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// Scheduler time in seconds.
    double Now() const { return m_tasks.Time(); }

    Engine m_engine;
    TweenManager& m_tweens = TweenManager::Install(m_engine);
    ScopedTaskScheduler m_tasks;
    EventSystem* m_events = nullptr;
};

class NetworkFixture : public EngineFixture {
protected:
    explicit NetworkFixture(AdNetworkSettings settings = QuietSettings()) : m_network(std::move(settings)) {
        m_network.SetRaiseAdEventsOnMainThread(true);
    }

    AdNetwork m_network;
};

}  // namespace engine::standin::admob::testing
