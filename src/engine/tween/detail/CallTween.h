#pragma once
// Delayed calls: a tween with nothing to move that calls a function at its end.

#include "engine/tween/detail/TweenCore.h"

#include <functional>

namespace engine::detail {

/// Runs a function when the time is up (and then OnComplete).
class CallTween final : public TweenCore {
public:
    CallTween(float delay, std::function<void()> fn) : TweenCore(delay), m_fn(std::move(fn)) { m_ease = Ease::Linear; }

protected:
    void Render(int, double, bool) override {}
    void OnReachedEnd() override {
        if (m_fn) m_fn();
    }
    void ReleaseResources() override {
        TweenCore::ReleaseResources();
        m_fn = nullptr;
    }

private:
    std::function<void()> m_fn;
};

}  // namespace engine::detail
