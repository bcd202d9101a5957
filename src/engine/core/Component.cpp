/*
 * Gives components their way into the object and the running engine: identity questions go to the
 * owning game object, timed calls and routines to the current Engine's schedulers. SetEnabled is
 * the one method here with its own state change, keeping the engine's update flags, start queue
 * and hooks in step with m_enabled. Timed calls and routines therefore need an engine to exist.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <atomic>

namespace engine {

int detail::NextKindIndex() {
    static std::atomic<int> next{0};
    return next++;
}

Component::~Component() = default;

const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(const std::string& t) const { return m_gameObject->CompareTag(t); }

// Engine::Wake sets m_awoken just before calling Awake, so this can already be true inside the
// component's own Awake.
bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy() && m_awoken; }

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    // Done before the early return below, so the listed flag is right even for a component that
    // has not woken yet.
    if (m_updateSlot >= 0 || m_lateUpdateSlot >= 0)
        Engine::Current().SetListedActive(*this, m_gameObject->activeInHierarchy());
    if (!m_awoken || m_destroyed || !m_gameObject->activeInHierarchy()) return;
    if (value) {
        // RunStarts drops components it finds disabled, so one that has not started must be queued
        // again here; QueueStart ignores those already started.
        Engine::Current().QueueStart(*this);
        Engine::SafeCall("OnEnable", *this, [this] { OnEnable(); });
    }
    else
        Engine::SafeCall("OnDisable", *this, [this] { OnDisable(); });
}

void Component::Invoke(std::function<void()> fn, float delaySeconds) { Invoke(std::string(), std::move(fn), delaySeconds); }

void Component::Invoke(const std::string& key, std::function<void()> fn, float delaySeconds) {
    Engine::Current().invokes().Add(*this, key, std::move(fn), Time::timeAsDouble() + delaySeconds, -1);
}

void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds) {
    InvokeRepeating(std::string(), std::move(fn), delaySeconds, periodSeconds);
}

void Component::InvokeRepeating(const std::string& key, std::function<void()> fn, float delaySeconds, float periodSeconds) {
    // A negative period becomes 0, so it cannot be taken for the -1 that Invoke passes for a
    // single call.
    Engine::Current().invokes().Add(*this, key, std::move(fn), Time::timeAsDouble() + delaySeconds,
                                    periodSeconds > 0 ? periodSeconds : 0);
}

void Component::CancelInvoke() { Engine::Current().invokes().Cancel(*this); }
void Component::CancelInvoke(const std::string& key) { Engine::Current().invokes().Cancel(*this, key); }
bool Component::IsInvoking() const { return Engine::Current().invokes().IsInvoking(*this); }
bool Component::IsInvoking(const std::string& key) const { return Engine::Current().invokes().IsInvoking(*this, key); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_gameObject->activeInHierarchy()) return 0;  // an inactive object cannot run routines
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }
void Component::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace engine
