#pragma once
// Punches: a value swings around its start and settles back exactly on it.

#include "engine/core/Math.h"
#include "engine/tween/detail/ValueTween.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

/// The punch curve: `swings` half-oscillations decaying linearly to 0 at t = 1; swings back
/// past the start are scaled by `elasticity`. Exactly 0 at t = 0 and t = 1.
inline float PunchCurve(float t, int swings, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    float s = std::sin(kPi * static_cast<float>(swings) * t);
    if (s < 0) s *= elasticity;
    return s * (1 - t);
}

/// Oscillates around the start value and ends exactly on it.
template <class T, class Access>
class PunchTween final : public TweenCore {
public:
    PunchTween(Access access, T punch, float duration, int vibrato, float elasticity)
        : TweenCore(duration),
          m_access(std::move(access)),
          m_punch(punch),
          m_swings(std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.f, duration))))),
          m_elasticity(std::clamp(elasticity, 0.f, 1.f)) {}

protected:
    void CaptureStart() override { m_start = m_access.Get(); }
    void Render(int loop, double local, bool) override {
        float k = PunchCurve(EasedProgress(loop, local), m_swings, m_elasticity);
        m_access.Set(Add(m_start, Scaled(m_punch, k)));
    }
    void ReleaseResources() override {
        TweenCore::ReleaseResources();
        m_access = Access{};
    }

private:
    Access m_access;
    T m_start{};
    T m_punch;
    int m_swings;
    float m_elasticity;
};

}  // namespace engine::detail
