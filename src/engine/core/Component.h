#pragma once
// Base of everything attached to a game object. The engine calls the hooks below; each does
// nothing by default, and a component that does not override `Update` or `LateUpdate` costs
// nothing per frame (the engine lists only the ones that do).

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Collider2D;
class GameObject;
class Transform;
class Routine;
class Engine;

/// Identifies a running routine for `StopRoutine`; 0 is "none".
using RoutineHandle = unsigned long long;

namespace detail {
/// A small process-wide number for each type asked about through Component::As (0, 1, ...).
int NextKindIndex();
template <class T>
int KindIndex() {
    static const int index = NextKindIndex();
    return index;
}
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    /// The object's transform, kept at attach (an object keeps its transform for life).
    Transform& transform() const { return *m_transform; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return m_enabled; }
    /// Turning a component off calls OnDisable (and stops Update); on calls OnEnable.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// `dynamic_cast<T*>(this)`, with the answer remembered in the component (its type never
    /// changes): per-event and per-frame walks over many components (raycasts, handler lookups)
    /// ask the same few questions again and again, and a miss then costs one bit test.
    template <class T>
    T* As() {
        return const_cast<T*>(static_cast<const Component*>(this)->As<T>());
    }
    template <class T>
    const T* As() const {
        if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
            return this;  // Component itself, or one of its own bases
        }
        const int index = detail::KindIndex<std::remove_cv_t<T>>();
        if (index >= 64) return dynamic_cast<const T*>(this);  // more kinds than bits: ask each time
        const uint64_t bit = uint64_t(1) << index;
        if (!(m_kindsKnown & bit)) {
            m_kindsKnown |= bit;
            if (dynamic_cast<const T*>(this)) m_kinds |= bit;
        }
        if (!(m_kinds & bit)) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<const T*>(this);
        else return dynamic_cast<const T*>(this);  // an interface beside Component: a cross-cast
    }

    // Lifecycle hooks, in the order the engine calls them. Exceptions thrown from any hook are
    // logged with the component's object name and do not stop the frame.
    /// Once, when the object is first active after creation (a whole built scene or template
    /// wakes together, in creation order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update, after every object created with it has woken.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// When the object or component is destroyed (only if it had woken).
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    /// A trigger of this object began to overlap `other` this frame.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }

    // Timed calls on scaled time; they keep firing while the component is disabled, and end
    // with the component.
    void Invoke(std::function<void()> fn, float delaySeconds);
    void Invoke(const std::string& key, std::function<void()> fn, float delaySeconds);
    void InvokeRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds);
    void InvokeRepeating(const std::string& key, std::function<void()> fn, float delaySeconds, float periodSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& key);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& key) const;

    // Routines: per-frame coroutines owned by this component. They run until they finish, the
    // component is destroyed, or its object becomes inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;
    /// Right after the destruction of this component (or its object) was asked, before the
    /// end of the frame removes it: for systems that must stop seeing it at once.
    virtual void OnDestroyRequested() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;  // in the engine's pending-start list
    bool m_destroyed = false;    // OnDestroy has run
    bool m_updates = false;      // overrides Update
    bool m_lateUpdates = false;  // overrides LateUpdate
    int m_updateSlot = -1;
    int m_lateUpdateSlot = -1;
    int m_allSlot = -1;
    mutable uint64_t m_kindsKnown = 0;  // As<T>: which kinds have been asked about
    mutable uint64_t m_kinds = 0;       // As<T>: and which of those this component is
};

}  // namespace engine
