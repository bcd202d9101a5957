#pragma once
// Shakes: a position jumps between random offsets around its start.

#include "engine/core/Math.h"
#include "engine/tween/detail/ValueTween.h"

#include <algorithm>
#include <vector>

namespace engine::detail {

/// Jumps through random offsets around the start value (shrinking when `fadeOut`), ending
/// exactly on it. The offsets are drawn once, when the tween is made.
template <class Access>
class ShakeTween final : public TweenCore {
public:
    ShakeTween(Access access, std::vector<Vector3> offsets, float duration)
        : TweenCore(duration), m_access(std::move(access)), m_offsets(std::move(offsets)) {}

protected:
    void CaptureStart() override { m_start = m_access.Get(); }
    void Render(int loop, double local, bool) override {
        float p = EasedProgress(loop, local);
        // m_offsets holds the inner waypoints; the first and the last are the start itself.
        size_t segments = m_offsets.size() + 1;
        float x = std::clamp(p, 0.f, 1.f) * static_cast<float>(segments);
        size_t i = std::min(static_cast<size_t>(x), segments - 1);
        Vector3 a = i == 0 ? Vector3{} : m_offsets[i - 1];
        Vector3 b = i + 1 >= segments ? Vector3{} : m_offsets[i];
        m_access.Set(m_start + Mix(a, b, x - static_cast<float>(i)));
    }
    void ReleaseResources() override {
        TweenCore::ReleaseResources();
        m_access = Access{};
    }

private:
    Access m_access;
    Vector3 m_start{};
    std::vector<Vector3> m_offsets;
};

}  // namespace engine::detail
