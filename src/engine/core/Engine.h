#pragma once
// The engine instance: object lists, scenes, time and the frame loop. One engine is current at
// a time (the program has one; each test makes its own). A frame is:
//
//   Start (pending components) -> Update -> routines -> [Tweens] -> timed calls -> [Tasks]
//   -> LateUpdate -> [Contacts] -> [Render] -> end-of-frame routines -> deferred destroys
//   -> scene swap
//
// Bracketed phases belong to other modules, which hook themselves in with `AddPhaseHook`.

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/timing/InvokeScheduler.h"
#include "engine/timing/RoutineScheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

enum class FramePhase { BeforeUpdate, Tweens, Tasks, Contacts, Render, EndOfFrame };

/// What `LoadSceneAsync` answers: done once the new scene has been built.
struct SceneLoad {
    std::string path;
    bool isDone = false;
};

using SceneBuilder = std::function<void(Scene&)>;
/// Builds a template's objects under `parent` (null: a root of the active scene); returns the root.
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return s_current; }

    /// Runs one frame that lasted `unscaledDelta` seconds of real time.
    void Step(double unscaledDelta);
    /// Runs `seconds` of frames of `step` each (the headless driver and tests).
    void Run(double seconds, double step = 1.0 / 60.0);

    void AddPhaseHook(FramePhase phase, std::function<void()> hook);

    // Scenes. Builders are registered once per process; loads swap at the end of the frame.
    static void RegisterScene(const std::string& path, SceneBuilder builder);
    static bool HasScene(const std::string& path);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& path);
    /// Loads immediately (the first scene of a run, tests). Not from inside a frame.
    void LoadSceneNow(const std::string& path);
    Scene& activeScene();
    Scene& persistentScene() { return *m_persistent; }
    std::vector<Scene*> loadedScenes();

    // Templates (what an editor would keep as prefabs), registered by path.
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    /// Builds the template under `parent`; the new objects wake together. Asserts on an unknown path.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    /// Objects created while a batch is open wake together when the last batch closes.
    void BeginWakeBatch() { ++m_wakeBatchDepth; }
    void EndWakeBatch();
    bool inWakeBatch() const { return m_wakeBatchDepth > 0; }

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    InvokeScheduler& invokes() { return m_invokes; }
    RoutineScheduler& routines() { return m_routines; }
    TimeState& time() { return m_time; }
    bool inFrame() const { return m_inFrame; }

    /// Every live component, for lookups such as "the first object of this type".
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    /// Guards a hook call: an exception is logged with `where` and swallowed.
    static void SafeCall(const char* hook, const Component& c, const std::function<void()>& fn);

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueWake(Component& c);
    void Wake(Component& c);
    /// Puts an awoken, not yet started component on the list that Start runs from.
    void QueueStart(Component& c);
    void RunStarts();
    void RunUpdates();
    /// Records that `c`'s object is now (in)active in the hierarchy, for the frame loops.
    void SetListedActive(Component& c, bool active);
    /// Sets or clears one of the kListed bits of `c` in the frame loops' flags.
    void SetListedBit(Component& c, uint8_t bit, bool value);
    /// The flags of a listed component: its object is active and it is enabled; it has started;
    /// its destruction was asked. It updates when the flags read exactly kListedReady.
    static constexpr uint8_t kListedOn = 1, kListedStarted = 2, kListedGone = 4;
    static constexpr uint8_t kListedReady = kListedOn | kListedStarted;
    void RunLateUpdates();
    void RunHooks(FramePhase phase);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void FlushDestroys();
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CompactLists();
    void SwapScene();
    void BuildScene(const std::string& path);

    static Engine* s_current;

    TimeState m_time;
    InvokeScheduler m_invokes;
    RoutineScheduler m_routines;
    std::map<FramePhase, std::vector<std::function<void()>>> m_hooks;

    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::shared_ptr<SceneLoad> m_pendingLoad;

    std::vector<Component*> m_all;
    std::vector<Component*> m_updateList;
    std::vector<Component*> m_lateUpdateList;
    // Beside each list: the component's kListed flags, kept as they change. Pooled objects sit
    // inactive in the lists by the hundred, and a field of fish runs thousands of updates a
    // frame; the frame loops decide on this dense array and reach into a component only to
    // call it.
    std::vector<uint8_t> m_updateActive;
    std::vector<uint8_t> m_lateUpdateActive;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_pendingWake;
    bool m_listsDirty = false;
    int m_wakeBatchDepth = 0;
    bool m_inFrame = false;

    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : m_all)
        if (auto* t = c->template As<T>(); t && t->IsAlive() && (includeInactive || c->isActiveAndEnabled())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : m_all)
        if (auto* t = c->template As<T>(); t && t->IsAlive() && (includeInactive || c->isActiveAndEnabled())) out.push_back(t);
    return out;
}

/// RAII wake batch.
class WakeBatch {
public:
    WakeBatch() : m_engine(Engine::Current()) { m_engine.BeginWakeBatch(); }
    ~WakeBatch() { m_engine.EndWakeBatch(); }
    WakeBatch(const WakeBatch&) = delete;
    WakeBatch& operator=(const WakeBatch&) = delete;

private:
    Engine& m_engine;
};

}  // namespace engine
