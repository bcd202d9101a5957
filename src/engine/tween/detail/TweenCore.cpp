/*
 * Turns elapsed time into a loop and a time within it, and runs the life of a tween from start to
 * kill. Step uses up the delay and passes the rest to GotoElapsed, which captures the start once,
 * renders, reports the update and finishes at the end. Callbacks may kill or restart the tween, so
 * m_killed is checked again after them. Killing only marks the tween; ReleaseResources is a
 * separate step.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

TweenCore::TweenCore(float duration) : m_duration(duration > 0 ? duration : 0) {}

TweenCore::~TweenCore() = default;

double TweenCore::TotalDuration() const {
    return m_loops < 0 ? std::numeric_limits<double>::infinity() : m_duration * m_loops;
}

bool TweenCore::TargetGone() const { return m_target && m_targetLife.expired(); }

bool TweenCore::DropIfTargetGone() {
    if (!TargetGone()) return false;
    KillSilently();
    return true;
}

void TweenCore::Step(double dt) {
    if (m_killed || !m_playing || m_complete) return;
    if (DropIfTargetGone()) return;
    if (m_delayElapsed < m_delay) {
        m_delayElapsed += dt;
        if (m_delayElapsed < m_delay - kTimeEpsilon) return;
        // The part of the step past the delay already counts for the tween.
        dt = std::max(0.0, m_delayElapsed - m_delay);
        m_delayElapsed = m_delay;
    }
    GotoElapsed(m_elapsed + dt, true);
}

void TweenCore::GotoElapsed(double elapsed, bool callbacks) {
    if (m_killed) return;
    if (!m_started) {
        m_started = true;
        CaptureStart();
    }
    const bool forever = m_loops < 0;
    const double total = TotalDuration();
    elapsed = std::max(0.0, elapsed);
    const bool atEnd = !forever && elapsed >= total - kTimeEpsilon;
    if (atEnd) elapsed = total;
    m_elapsed = elapsed;

    int loop = 0;
    double local = 0;
    if (m_duration <= 0) {
        loop = forever ? 0 : m_loops - 1;  // zero-length: always shown at its end
    } else if (atEnd) {
        // Dividing would land one loop too far: three 2 s loops at 6 s are shown as loop 2 at 2 s,
        // not loop 3 at 0.
        loop = m_loops - 1;
        local = m_duration;
    } else {
        loop = static_cast<int>(std::floor(elapsed / m_duration));
        local = elapsed - loop * m_duration;
    }
    if (!atEnd) m_complete = false;

    Render(loop, local, callbacks);
    if (m_killed) return;
    if (callbacks && m_onUpdate) {
        m_onUpdate();
        if (m_killed) return;
    }
    if (atEnd && !m_complete) Finish(callbacks);
}

void TweenCore::Finish(bool callbacks) {
    // Set before the callbacks so that a Restart from one of them can clear it, which the check
    // below relies on.
    m_complete = true;
    if (callbacks) {
        OnReachedEnd();
        if (m_killed) return;
        if (m_onComplete) m_onComplete();
    }
    // A callback may have restarted or killed the tween; only a tween still at its end goes.
    if (!m_killed && m_complete && m_autoKill && !m_parent) MarkKilled(true);
}

void TweenCore::Complete() {
    if (m_killed || m_complete || DropIfTargetGone()) return;
    m_delayElapsed = m_delay;
    if (m_loops >= 0) {
        GotoElapsed(TotalDuration(), true);
        return;
    }
    // Looping forever: the end of the loop it is in.
    if (!m_started) {
        m_started = true;
        CaptureStart();
    }
    int loop = m_duration > 0 ? static_cast<int>(std::floor(m_elapsed / m_duration)) : 0;
    // With 2 s loops and 5 s elapsed, loop is 2 and m_elapsed becomes 6, the end of that loop.
    m_elapsed = (loop + 1) * m_duration;
    Render(loop, m_duration, true);
    if (m_killed) return;
    if (m_onUpdate) {
        m_onUpdate();
        if (m_killed) return;
    }
    Finish(true);
}

void TweenCore::Restart() {
    if (m_killed || DropIfTargetGone()) return;
    // Before the start there are no captured values to show. m_started stays set, so a replay
    // reuses the first captured ones.
    if (m_started) Rewind();
    m_delayElapsed = 0;
    m_elapsed = 0;
    m_complete = false;
    m_playing = true;
}

void TweenCore::Kill(bool complete) {
    if (m_killed) return;
    if (complete) Complete();
    // Complete may already have killed the tween, through auto-kill, a callback or a lost target.
    if (!m_killed) MarkKilled(true);
}

void TweenCore::MarkKilled(bool notify) {
    if (m_killed) return;
    // Set before the hooks run, so a Kill from inside OnKill returns at once.
    m_killed = true;
    m_playing = false;
    OnKilled(notify);
    if (notify && m_onKill) m_onKill();
}

void TweenCore::ReleaseResources() {
    m_onUpdate = nullptr;
    m_onComplete = nullptr;
    m_onKill = nullptr;
}

float TweenCore::EasedProgress(int loop, double local) const {
    double t = m_duration > 0 ? local / m_duration : 1.0;
    // Mirrored before easing, so a Yoyo loop retraces the same values on its way back.
    if (m_loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    return EaseFunction(m_ease, static_cast<float>(t));
}

}  // namespace engine::detail
