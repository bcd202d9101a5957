#pragma once
// Tweens that drive one value of a target through an accessor: a small struct with
// `Get()` and `Set(value)` (a transform's position, a colour, a pair of functions). The
// accessor is a template parameter, so the per-frame write is a direct call, not a
// std::function.

#include "engine/core/Math.h"
#include "engine/tween/detail/TweenCore.h"

#include <type_traits>
#include <utility>

namespace engine::detail {

// Interpolation that is exact at both ends (a + (b - a) * 1 can miss b by a rounding step).
inline float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
inline Vector3 Mix(Vector3 a, Vector3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
inline Color Mix(Color a, Color b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)}; }

inline float Add(float a, float b) { return a + b; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Sub(float a, float b) { return a - b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Scaled(float a, float s) { return a * s; }
inline Vector2 Scaled(Vector2 a, float s) { return a * s; }
inline Vector3 Scaled(Vector3 a, float s) { return a * s; }
inline Color Scaled(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

/// How the end value of a value tween is read at start.
enum class EndMode {
    Absolute,       // as given (or relative to the start with SetRelative)
    ShortestAngle,  // degrees: the same direction reached by the shortest turn
};

/// From the start value (read at start, or fixed) to the end value.
template <class T, class Access>
class ValueTween final : public TweenCore {
public:
    ValueTween(Access access, T end, float duration, EndMode mode = EndMode::Absolute)
        : TweenCore(duration), m_access(std::move(access)), m_end(end), m_mode(mode) {}

    /// Starts from `from` instead of the value read at start.
    void SetFrom(T from) {
        m_start = from;
        m_hasFrom = true;
    }

protected:
    void CaptureStart() override {
        if (!m_hasFrom) m_start = m_access.Get();
        if (m_relative) {
            m_end = Add(m_start, m_end);
        } else if constexpr (std::is_same_v<T, float>) {
            // Keep the requested end exactly; start from the equivalent angle next to it.
            if (m_mode == EndMode::ShortestAngle) m_start = m_end - math::DeltaAngle(m_start, m_end);
        }
    }

    void Render(int loop, double local, bool) override {
        float p = EasedProgress(loop, local);
        if (int k = IncrementalLoop(loop)) {
            T offset = Scaled(Sub(m_end, m_start), static_cast<float>(k));
            m_access.Set(Mix(Add(m_start, offset), Add(m_end, offset), p));
        } else {
            m_access.Set(Mix(m_start, m_end, p));
        }
    }

    void ReleaseResources() override {
        TweenCore::ReleaseResources();
        m_access = Access{};
    }

private:
    Access m_access;
    T m_start{};
    T m_end;
    EndMode m_mode;
    bool m_hasFrom = false;
};

}  // namespace engine::detail
