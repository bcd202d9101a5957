#pragma once
// Frame time of the running engine. Scaled values stop while `timeScale` is 0 (the game's
// pause); unscaled values keep running (panel animations, real-time waits).

#include <cassert>

namespace engine {

struct TimeState {
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // real (or, headless, virtual) seconds since start
    double deltaTime = 0;         // scaled seconds of this frame
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    long long frameCount = 0;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall never moves the game by more than this
};

class Time {
public:
    static float deltaTime() { return static_cast<float>(State().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
    static float time() { return static_cast<float>(State().time); }
    static double timeAsDouble() { return State().time; }
    static float unscaledTime() { return static_cast<float>(State().unscaledTime); }
    static double unscaledTimeAsDouble() { return State().unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
    static float timeScale() { return static_cast<float>(State().timeScale); }
    /// Negative values are refused (clamped to 0).
    static void SetTimeScale(float scale);
    static long long frameCount() { return State().frameCount; }

    /// The running engine's clock (read on every update, so kept inline).
    static TimeState& State() {
        assert(s_state && "no engine is running");
        return *s_state;
    }

private:
    friend class Engine;
    static TimeState* s_state;
};

}  // namespace engine
