/*
 * Owns the tweens of an engine and steps them once a frame. Add stamps a new tween with the
 * current frame and parks it in m_pending; Update moves it to m_active in a later frame, steps the
 * active ones, then sweeps both lists. Killed and nested tweens may stay in the lists until such a
 * sweep, so every walk over them must skip those with m_killed or m_parent set. Bulk operations
 * work on a snapshot, because the callbacks they fire can change the lists.
 */
#include "engine/tween/TweenManager.h"

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Set by the constructor, so it names the manager constructed last; it does not own it.
TweenManager* TweenManager::s_current = nullptr;

TweenManager& TweenManager::Install(Engine& engine) {
    if (s_current && s_current->m_engine == &engine) return *s_current;
    // The frame hook owns the manager, so it lives exactly as long as the engine.
    auto manager = std::make_shared<TweenManager>(engine);
    engine.AddPhaseHook(FramePhase::Tweens, [manager] { manager->Update(); });
    return *manager;
}

TweenManager& TweenManager::Current() {
    TweenManager* m = TryCurrent();
    assert(m && "no TweenManager is installed for the running engine (TweenManager::Install)");
    return *m;
}

TweenManager* TweenManager::TryCurrent() {
    // A manager that belongs to another engine than the running one counts as none.
    return s_current && s_current->m_engine == Engine::TryCurrent() ? s_current : nullptr;
}

TweenManager::TweenManager(Engine& engine) : m_engine(&engine) { s_current = this; }

TweenManager::~TweenManager() {
    // A manager made later may have taken the slot already, and must keep it.
    if (s_current == this) s_current = nullptr;
    // The engine is going: its tweens die silently (their callbacks would reach a world that is
    // gone), and dropping the callbacks breaks handle cycles.
    for (auto* list : {&m_active, &m_pending})
        for (auto& t : *list) {
            t->KillSilently();
            t->ReleaseResources();
        }
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    tween->m_createdFrame = m_engine->time().frameCount;
    m_pending.push_back(std::move(tween));
}

void TweenManager::Update() {
    const TimeState& time = m_engine->time();

    // Admit the tweens made before this frame; those made during it wait for the next one.
    if (!m_pending.empty()) {
        size_t kept = 0;
        for (auto& t : m_pending) {
            // Compacts in place: `kept` never passes the element being read, so no unread tween is
            // overwritten. In frame 6, with A and C made in frame 5 and B in frame 6, A and C
            // become active, B moves to slot 0 and the list shrinks to one.
            if (t->m_createdFrame < time.frameCount) {
                if (!t->m_killed && !t->m_parent) m_active.push_back(std::move(t));
            } else {
                m_pending[kept++] = std::move(t);
            }
        }
        m_pending.resize(kept);
    }

    // New tweens go to m_pending, so m_active does not change size while it is walked.
    const size_t count = m_active.size();
    for (bool unscaled : {false, true}) {
        const double dt = unscaled ? time.unscaledDeltaTime : time.deltaTime;
        for (size_t i = 0; i < count; ++i) {
            detail::TweenCore* t = m_active[i].get();
            // Checked at the moment of each step, since a callback of an earlier tween in this
            // same walk may have killed this one or put it into a sequence.
            if (t->m_unscaled != unscaled || t->m_killed || t->m_parent) continue;
            // Caught per tween, so that one throwing callback costs only its own tween and the
            // rest still get their step.
            try {
                t->Step(dt);
            } catch (const std::exception& e) {
                Log::Error("tween callback failed: {}; the tween is killed", e.what());
                t->KillSilently();
            } catch (...) {
                Log::Error("tween callback failed with an unknown error; the tween is killed");
                t->KillSilently();
            }
        }
    }
    // Must come after both passes: sweeping inside them would shift the indexes being walked and
    // could destroy a callback while it runs.
    Sweep(m_active);
    Sweep(m_pending);
}

void TweenManager::Sweep(std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    auto gone = std::remove_if(list.begin(), list.end(), [](const std::shared_ptr<detail::TweenCore>& t) {
        // Tested before m_killed, so a nested tween only loses this list's reference and its
        // resources are left to the sequence.
        if (t->m_parent) return true;  // owned by its sequence now
        if (!t->m_killed) return false;
        t->ReleaseResources();  // no callback of it is running here
        return true;
    });
    list.erase(gone, list.end());
}

// Collects the matching live tweens first, then acts on them, so tweens made by a callback
// meanwhile are not visited. The result counts the tweens acted on, not those matched: if three
// match and the first one's callback kills the second, it returns 2.
template <class Pick, class Act>
int TweenManager::ForEachLive(Pick pick, Act act) {
    // A copy: callbacks fired by `act` may make or kill tweens.
    std::vector<std::shared_ptr<detail::TweenCore>> all;
    all.reserve(m_active.size() + m_pending.size());
    for (auto* list : {&m_active, &m_pending})
        for (auto& t : *list)
            if (!t->m_killed && !t->m_parent && pick(*t)) all.push_back(t);
    int n = 0;
    for (auto& t : all) {
        if (t->m_killed) continue;
        act(*t);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    return ForEachLive([](const detail::TweenCore&) { return true; },
                       [complete](detail::TweenCore& t) { t.Kill(complete); });
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    // Without this, null would match tweens whose target was cleared with SetTarget(nullptr).
    if (!target) return 0;
    return ForEachLive([target](const detail::TweenCore& t) { return t.m_target == target; },
                       [complete](detail::TweenCore& t) { t.Kill(complete); });
}

// Compares with the game object itself, so tweens that target one of its components are not found.
int TweenManager::KillTweensOf(const Transform& transform, bool complete) {
    return KillTweensOf(&transform.gameObject(), complete);
}

int TweenManager::Kill(const std::string& id, bool complete) {
    return ForEachLive([&id](const detail::TweenCore& t) { return t.m_id == id; },
                       [complete](detail::TweenCore& t) { t.Kill(complete); });
}

int TweenManager::PauseAll() {
    // Flips the flag on the tweens that exist now; one made afterwards is not paused.
    return ForEachLive([](const detail::TweenCore&) { return true; }, [](detail::TweenCore& t) { t.m_playing = false; });
}

int TweenManager::PlayAll() {
    return ForEachLive([](const detail::TweenCore&) { return true; }, [](detail::TweenCore& t) { t.m_playing = true; });
}

bool TweenManager::IsTweening(const Object* target) const {
    for (auto* list : {&m_active, &m_pending})
        for (auto& t : *list)
            if (!t->m_killed && !t->m_parent && target && t->m_target == target && !t->TargetGone()) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    // Includes pending tweens, so a new tween counts before its first step.
    for (auto* list : {&m_active, &m_pending})
        for (auto& t : *list)
            if (!t->m_killed && !t->m_parent) ++n;
    return n;
}

}  // namespace engine
