/*
 * Implements the tween handle as a thin layer over a shared TweenCore. Setters reach the core
 * through Editable(), which refuses empty and killed handles; control calls go through
 * Controllable(), which also refuses a tween that has a parent, so a nested tween can be
 * configured but not driven on its own. The queries read the core directly, so a killed tween
 * still reports its times.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/tween/detail/TweenCore.h"

#include <cmath>
#include <limits>

namespace engine {

detail::TweenCore* Tween::Editable() const { return m_core && !m_core->m_killed ? m_core.get() : nullptr; }

detail::TweenCore* Tween::Controllable() const {
    return m_core && !m_core->m_killed && !m_core->m_parent ? m_core.get() : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Editable()) c->m_ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Written as a test for greater than zero, so a negative delay and NaN both become 0.
    if (auto* c = Editable()) c->m_delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Editable()) {
        // Any negative count becomes -1, the mark for looping for ever, and 0 becomes one run: -5
        // gives -1, 0 gives 1, 3 stays 3.
        c->m_loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->m_loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* c = Editable()) c->m_unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* c = Editable()) c->m_relative = relative;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* c = Editable()) c->m_autoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto* c = Editable()) c->m_id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (auto* c = Editable()) {
        c->m_target = target;
        // The pointer alone cannot tell that its object was deleted, so the weak life token goes
        // with it. A null target must clear the token too, or the tween would stay tied to the old
        // object.
        c->m_targetLife = target ? target->LifeToken() : std::weak_ptr<const bool>{};
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* c = Editable()) c->m_onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* c = Editable()) c->m_onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* c = Editable()) c->m_onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // Hold the state: a callback may drop the last other handle to it.
    if (auto core = m_core; Controllable()) core->Kill(complete);
}

void Tween::Pause() {
    // Only a flag changes and no callback runs, so no extra reference is held as in Kill.
    if (auto* c = Controllable()) c->m_playing = false;
}

void Tween::Play() {
    if (auto* c = Controllable()) c->m_playing = true;
}

void Tween::Restart() {
    if (auto core = m_core; Controllable()) core->Restart();
}

void Tween::Complete() {
    if (auto core = m_core; Controllable()) core->Complete();
}

void Tween::Goto(float seconds) {
    // The target is checked before the jump because showing the new position writes to it.
    if (auto core = m_core; Controllable() && !core->DropIfTargetGone()) {
        // Counts the delay as served, since `seconds` is measured from its end.
        core->m_delayElapsed = core->m_delay;
        core->GotoElapsed(seconds, true);
    }
}

bool Tween::IsActive() const { return m_core && !m_core->m_killed; }

bool Tween::IsPlaying() const { return IsActive() && m_core->m_playing && !m_core->m_complete; }

bool Tween::IsComplete() const { return m_core && m_core->m_complete; }

float Tween::Elapsed(bool includeLoops) const {
    if (!m_core) return 0;
    double e = m_core->m_elapsed;
    if (!includeLoops && m_core->m_duration > 0) {
        double total = m_core->TotalDuration();
        // The end is treated apart because fmod would give 0 there. With 3 loops of 2 seconds, 5
        // elapsed gives 1, but 6 gives 2, the end of the last loop. A tween looping for ever has
        // an infinite total and takes the fmod branch.
        e = e >= total ? m_core->m_duration : std::fmod(e, m_core->m_duration);
    }
    return static_cast<float>(e);
}

float Tween::Duration(bool includeLoops) const {
    if (!m_core) return 0;
    return static_cast<float>(includeLoops ? m_core->TotalDuration() : m_core->m_duration);
}

int Tween::CompletedLoops() const {
    // A zero duration cannot be divided by, so the count is all loops once complete and 0 before.
    if (!m_core || m_core->m_duration <= 0) return m_core && m_core->m_complete ? m_core->m_loops : 0;
    // The epsilon counts a loop as played when rounding in the summed time leaves it a hair short
    // of the boundary.
    return static_cast<int>(std::floor((m_core->m_elapsed + detail::kTimeEpsilon) / m_core->m_duration));
}

}  // namespace engine
