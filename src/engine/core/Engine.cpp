/*
 * Owns the active and the persistent scene and drives components through their lives: registered,
 * woken in batches, started, updated each frame and finally destroyed. Step runs the frame in a
 * fixed order and leaves destruction, scene swaps and list clean-up to its end, when no update
 * list is being walked. Components store their own slots in the engine's lists, and a parallel
 * flag byte per slot decides whether an update runs. Removal only blanks a slot; CompactLists
 * closes the gaps later. One engine may exist at a time, reached through Current.
 */
#include "engine/core/Engine.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace engine {

Engine* Engine::s_current = nullptr;

namespace {
// A function-local static is created on first use, so scenes can be registered even from static
// initialisers in other source files.
std::unordered_map<std::string, SceneBuilder>& SceneRegistry() {
    static std::unordered_map<std::string, SceneBuilder> registry;
    return registry;
}
std::unordered_map<std::string, TemplateBuilder>& TemplateRegistry() {
    static std::unordered_map<std::string, TemplateBuilder> registry;
    return registry;
}
}  // namespace

Engine::Engine()
    : m_active(std::make_unique<Scene>("Untitled")), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(!s_current && "only one engine may exist at a time");
    s_current = this;
    // Time reads this engine's clock through the pointer, so the destructor must clear it again.
    Time::s_state = &m_time;
}

Engine::~Engine() {
    // Tear down as a scene unload would, so OnDisable/OnDestroy run for everything.
    for (Scene* scene : {m_active.get(), m_persistent.get()}) {
        // Copied, because destroying a root takes it out of the scene while the loop runs.
        std::vector<GameObject*> roots = scene->rootObjects();
        for (GameObject* root : roots) DestroyObjectNow(root);
    }
    m_active.reset();
    m_persistent.reset();
    // Cleared only after both scenes are gone, since OnDisable and OnDestroy hooks may still call
    // Engine::Current().
    s_current = nullptr;
    Time::s_state = nullptr;
}

Engine& Engine::Current() {
    assert(s_current && "no engine is running");
    return *s_current;
}

// Runs one lifecycle hook and turns whatever it throws into a log entry, so one failing component
// cannot cut short the loop that called it.
void Engine::SafeCall(const char* hook, const Component& c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} of {} failed: {}", hook, c.m_gameObject ? c.m_gameObject->name() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("{} of {} failed with an unknown error", hook, c.m_gameObject ? c.m_gameObject->name() : std::string("?"));
    }
}

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) { m_hooks[phase].push_back(std::move(hook)); }

void Engine::RunHooks(FramePhase phase) {
    auto it = m_hooks.find(phase);
    if (it == m_hooks.end()) return;
    for (auto& hook : it->second) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error("frame phase {} failed: {}", static_cast<int>(phase), e.what());
        }
    }
}

// ---- component lists -------------------------------------------------------------------------

void Engine::Register(Component& c) {
    // The slot is the component's index in the list, which lets Unregister and SetListedBit reach
    // its entry without a search.
    c.m_allSlot = static_cast<int>(m_all.size());
    m_all.push_back(&c);
    // Starts the flags from the component's present state; later changes arrive through
    // SetListedBit. The update loops run an entry only when its byte equals kListedReady exactly,
    // so a set kListedGone bit is enough to stop it.
    const uint8_t active = static_cast<uint8_t>((c.m_gameObject->m_activeInHierarchy && c.m_enabled ? kListedOn : 0) |
                                                (c.m_started ? kListedStarted : 0) | (c.IsAlive() ? 0 : kListedGone));
    if (c.m_updates) {
        c.m_updateSlot = static_cast<int>(m_updateList.size());
        m_updateList.push_back(&c);
        m_updateActive.push_back(active);
    }
    if (c.m_lateUpdates) {
        c.m_lateUpdateSlot = static_cast<int>(m_lateUpdateList.size());
        m_lateUpdateList.push_back(&c);
        m_lateUpdateActive.push_back(active);
    }
}

void Engine::SetListedActive(Component& c, bool objectActive) {
    // A disabled component, or one on an inactive object, is skipped by its flag alone: a pool
    // of idle effects costs no read of each one per frame.
    SetListedBit(c, kListedOn, objectActive && c.m_enabled);
}

void Engine::SetListedBit(Component& c, uint8_t bit, bool value) {
    auto set = [bit, value](uint8_t& flags) { flags = static_cast<uint8_t>(value ? flags | bit : flags & ~bit); };
    if (c.m_updateSlot >= 0) set(m_updateActive[static_cast<size_t>(c.m_updateSlot)]);
    if (c.m_lateUpdateSlot >= 0) set(m_lateUpdateActive[static_cast<size_t>(c.m_lateUpdateSlot)]);
}

// Blanks entries instead of erasing them, so the other components' slots stay correct and a loop
// walking a list by index is not disturbed. The pending lists have no stored slots and must be
// searched, which is done only when the component can be in them.
void Engine::Unregister(Component& c) {
    if (c.m_allSlot >= 0) m_all[static_cast<size_t>(c.m_allSlot)] = nullptr;
    if (c.m_updateSlot >= 0) m_updateList[static_cast<size_t>(c.m_updateSlot)] = nullptr;
    if (c.m_lateUpdateSlot >= 0) m_lateUpdateList[static_cast<size_t>(c.m_lateUpdateSlot)] = nullptr;
    if (c.m_startQueued) {
        std::replace(m_pendingStart.begin(), m_pendingStart.end(), &c, static_cast<Component*>(nullptr));
        c.m_startQueued = false;
    }
    if (m_wakeBatchDepth > 0 && !c.m_awoken)
        std::replace(m_pendingWake.begin(), m_pendingWake.end(), &c, static_cast<Component*>(nullptr));
    c.m_allSlot = c.m_updateSlot = c.m_lateUpdateSlot = -1;
    m_listsDirty = true;
}

void Engine::CompactLists() {
    if (!m_listsDirty) return;
    // Slides the surviving entries down in their old order and rewrites each one's slot: A, null,
    // C becomes A, C and C's slot goes from 2 to 1. The flag bytes move along with them, because
    // the update loops pair flag and component by index.
    auto compact = [](std::vector<Component*>& list, int Component::*slot, std::vector<uint8_t>* active) {
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->*slot = static_cast<int>(out);
            if (active) (*active)[out] = (*active)[i];
            list[out++] = c;
        }
        list.resize(out);
        if (active) active->resize(out);
    };
    compact(m_all, &Component::m_allSlot, nullptr);
    compact(m_updateList, &Component::m_updateSlot, &m_updateActive);
    compact(m_lateUpdateList, &Component::m_lateUpdateSlot, &m_lateUpdateActive);
    m_pendingStart.erase(std::remove(m_pendingStart.begin(), m_pendingStart.end(), nullptr), m_pendingStart.end());
    m_listsDirty = false;
}

void Engine::QueueWake(Component& c) { m_pendingWake.push_back(&c); }

void Engine::Wake(Component& c) {
    if (c.m_awoken || c.m_destroyed) return;
    // Set before Awake runs, so a nested wake of the same component returns at once instead of
    // calling Awake twice.
    c.m_awoken = true;
    QueueStart(c);
    SafeCall("Awake", c, [&c] { c.Awake(); });
    // Asked again after Awake, which may have disabled the component or deactivated its object;
    // OnEnable must not run then.
    if (c.m_enabled && !c.m_destroyed && c.m_gameObject->activeInHierarchy())
        SafeCall("OnEnable", c, [&c] { c.OnEnable(); });
}

void Engine::EndWakeBatch() {
    assert(m_wakeBatchDepth > 0);
    // Batches nest: a template instantiated inside a scene builder adds to the same list, and only
    // the outermost batch wakes it.
    if (--m_wakeBatchDepth > 0) return;
    // Awake may create more objects; they join the end of this list and wake in turn.
    for (size_t i = 0; i < m_pendingWake.size(); ++i) {
        Component* c = m_pendingWake[i];
        // Components on inactive objects are passed over here and stay unwoken.
        if (c && c->m_gameObject->activeInHierarchy()) Wake(*c);
    }
    m_pendingWake.clear();
}

void Engine::QueueStart(Component& c) {
    // The m_startQueued flag keeps a component from entering the list twice when it is switched
    // off and on before RunStarts.
    if (c.m_started || c.m_startQueued || c.m_destroyed) return;
    c.m_startQueued = true;
    m_pendingStart.push_back(&c);
}

void Engine::RunStarts() {
    if (m_pendingStart.empty()) return;
    // Starts may create components; those start next frame. A component that is not active
    // and enabled leaves the list; it is queued again when it becomes so (pooled objects wait
    // inactive for a long time, and must cost nothing per frame meanwhile).
    std::vector<Component*> batch;
    batch.swap(m_pendingStart);
    // Cleared for the whole batch before any Start runs, so a component that leaves the batch
    // inactive can be queued again by a later enable.
    for (Component* c : batch)
        if (c) c->m_startQueued = false;
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        // A Start may switch a later batch member off and on, which queues it again; it still
        // starts in this pass, and the second entry is dropped next frame by the m_started test.
        if (!c || c->m_destroyed || c->m_started) continue;
        if (!c->isActiveAndEnabled()) continue;
        c->m_started = true;
        SetListedBit(*c, kListedStarted, true);
        SafeCall("Start", *c, [c] { c->Start(); });
    }
}

// The count is taken up front, so components registered during the pass are not visited in it, and
// indexing stays valid if the list grows. Flags are read as the loop reaches them: a component
// disabled by an earlier Update is already skipped in the same frame.
void Engine::RunUpdates() {
    size_t count = m_updateList.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_updateActive[i] != kListedReady) continue;  // active, enabled, started, not being destroyed
        Component* c = m_updateList[i];
        if (!c) continue;
        try {
            c->Update();
        } catch (const std::exception& e) {
            Log::Error("Update of {} failed: {}", c->m_gameObject->name(), e.what());
        }
    }
}

void Engine::RunLateUpdates() {
    size_t count = m_lateUpdateList.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_lateUpdateActive[i] != kListedReady) continue;  // as above
        Component* c = m_lateUpdateList[i];
        if (!c) continue;
        try {
            c->LateUpdate();
        } catch (const std::exception& e) {
            Log::Error("LateUpdate of {} failed: {}", c->m_gameObject->name(), e.what());
        }
    }
}

// ---- frame -----------------------------------------------------------------------------------

void Engine::Step(double unscaledDelta) {
    assert(!m_inFrame && "Step is not re-entrant");
    m_inFrame = true;
    // A negative delta counts as zero, so unscaled time never runs backwards.
    if (unscaledDelta < 0) unscaledDelta = 0;
    m_time.unscaledDeltaTime = unscaledDelta;
    m_time.unscaledTime += unscaledDelta;
    // Only scaled time is capped. With a maximum of 0.1 and a time scale of 0.5, a 0.5 s hitch
    // moves game time by 0.05 s but unscaled time by the full 0.5 s.
    m_time.deltaTime = std::min(unscaledDelta, m_time.maximumDeltaTime) * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;

    RunHooks(FramePhase::BeforeUpdate);
    // Starts come before updates, so a component started here gets its first Update in the same
    // frame; the update pass skips those without the started flag.
    RunStarts();
    RunUpdates();
    m_routines.RunFrame();
    RunHooks(FramePhase::Tweens);
    m_invokes.Run(m_time.time);
    RunHooks(FramePhase::Tasks);
    RunLateUpdates();
    RunHooks(FramePhase::Contacts);
    RunHooks(FramePhase::Render);
    m_routines.RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    // Objects whose destruction was queued stay in memory through all the phases above, so
    // pointers to them hold until here. The scene swap follows, and compacting comes last to close
    // the gaps both steps leave.
    FlushDestroys();
    SwapScene();
    CompactLists();
    m_inFrame = false;
}

// The added 0.5 rounds to the nearest frame: 0.3 / 0.1 comes out slightly under 3 in floating
// point and would otherwise be cut to 2 frames.
void Engine::Run(double seconds, double step) {
    // Count frames rather than accumulate, so the frame count of a run is exact.
    long long frames = static_cast<long long>(seconds / step + 0.5);
    for (long long i = 0; i < frames; ++i) Step(step);
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::QueueDestroy(GameObject* object) {
    // A second request for the same object is ignored, so it is listed only once.
    if (object->m_destroyQueued) return;
    object->m_destroyQueued = true;
    object->MarkDestroyTree();
    m_destroyObjects.push_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (!component->IsAlive()) return;
    component->MarkDestroyRequested();
    // The gone bit stops Update and LateUpdate from this moment, although the component itself is
    // removed only at the next FlushDestroys.
    SetListedBit(*component, kListedGone, true);
    component->OnDestroyRequested();
    m_destroyComponents.push_back(component);
}

void Engine::FlushDestroys() {
    // OnDestroy may queue more destroys; keep going until none are left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Component*> components;
        // Swapped into a local list so that OnDestroy hooks can queue more while this one is
        // walked. Components go before objects because deleting an object also frees its
        // components, which would leave dangling pointers in this list.
        components.swap(m_destroyComponents);
        for (Component* c : components) DestroyComponentNow(c);
        std::vector<GameObject*> objects;
        objects.swap(m_destroyObjects);
        // A queued object may be the descendant of another queued one, already gone: resolve
        // by life tokens captured now.
        std::vector<std::pair<GameObject*, std::weak_ptr<const bool>>> alive;
        for (GameObject* o : objects) alive.emplace_back(o, o->LifeToken());
        for (auto& [o, token] : alive)
            if (!token.expired()) DestroyObjectNow(o);
    }
}

// Removes a single component while its object lives on. Routines and timed calls end first, then
// OnDisable runs if the component was in effect, then OnDestroy if it had woken. It leaves the
// engine's lists before the final erase, which gives up the object's hold on it, so c must not be
// used after that.
void Engine::DestroyComponentNow(Component* c) {
    if (c->m_destroyed) return;
    GameObject& owner = *c->m_gameObject;
    m_routines.StopAll(*c);
    m_invokes.Cancel(*c);
    if (c->m_awoken && c->m_enabled && owner.activeInHierarchy()) SafeCall("OnDisable", *c, [c] { c->OnDisable(); });
    if (c->m_awoken) SafeCall("OnDestroy", *c, [c] { c->OnDestroy(); });
    c->m_destroyed = true;
    Unregister(*c);
    auto& list = owner.m_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyObjectNow(GameObject* object) {
    object->MarkDestroyTree();
    // Disable first (the whole tree sees OnDisable), then OnDestroy parent-first, then delete.
    if (object->m_activeInHierarchy) {
        // The object's own active setting is put back after the forced deactivation, so OnDestroy
        // hooks still see the value it had.
        bool self = object->m_activeSelf;
        object->ApplyActivation(false);
        object->m_activeSelf = self;
    }
    // Collects the tree level by level while the list grows, hence the index loop. If A has
    // children B and C, and B has child D, the order is A, B, C, D; the reverse walk below then
    // deletes D, C, B, A.
    std::vector<GameObject*> tree{object};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    for (GameObject* go : tree) {
        for (auto& c : go->m_components) {
            Component* comp = c.get();
            if (comp->m_destroyed) continue;
            m_routines.StopAll(*comp);
            m_invokes.Cancel(*comp);
            if (comp->m_awoken) SafeCall("OnDestroy", *comp, [comp] { comp->OnDestroy(); });
            comp->m_destroyed = true;
        }
    }
    // Waits until every OnDestroy in the tree has run, so those hooks can still reach the other
    // objects and components of the tree.
    for (GameObject* go : tree)
        for (auto& c : go->m_components) Unregister(*c);
    // Unlink and delete, deepest first.
    object->transform().DetachFromParent();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        go->transform().m_children.clear();
        go->transform().m_parent = nullptr;
        std::unique_ptr<GameObject> owned = go->m_scene->Release(go);
        // Components are released while `owned` still holds their object, so their destructors run
        // before the object's own.
        go->m_components.clear();
        owned.reset();
    }
}

// ---- scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& path, SceneBuilder builder) { SceneRegistry()[path] = std::move(builder); }
bool Engine::HasScene(const std::string& path) { return SceneRegistry().count(path) > 0; }

Scene& Engine::activeScene() { return *m_active; }

std::vector<Scene*> Engine::loadedScenes() { return {m_active.get(), m_persistent.get()}; }

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& path) {
    if (!HasScene(path)) {
        Log::Error("no scene is registered at '{}'", path);
        // This handle never becomes the pending load, so SwapScene does not mark it done.
        auto failed = std::make_shared<SceneLoad>();
        failed->path = path;
        return failed;
    }
    // A second request in the same frame replaces the first: only the last path is built, and the
    // earlier handle is not marked done.
    m_pendingLoad = std::make_shared<SceneLoad>();
    m_pendingLoad->path = path;
    return m_pendingLoad;
}

void Engine::LoadSceneNow(const std::string& path) {
    assert(!m_inFrame && "LoadSceneNow inside a frame; use LoadSceneAsync");
    BuildScene(path);
}

void Engine::SwapScene() {
    if (!m_pendingLoad) return;
    // Taken out before building, so a load requested by the new scene's builder or Awake hooks
    // becomes a fresh pending load for a later swap instead of being lost.
    std::shared_ptr<SceneLoad> load = std::move(m_pendingLoad);
    m_pendingLoad.reset();
    BuildScene(load->path);
    load->isDone = true;
}

// Replaces the active scene; the persistent one is left alone. The path is looked up before
// anything is torn down, so an unknown path leaves the current scene running.
void Engine::BuildScene(const std::string& path) {
    auto it = SceneRegistry().find(path);
    if (it == SceneRegistry().end()) {
        Log::Error("no scene is registered at '{}'", path);
        return;
    }
    std::vector<GameObject*> roots = m_active->rootObjects();
    for (GameObject* root : roots) DestroyObjectNow(root);
    // OnDestroy hooks of the old scene may have queued more destroys; they must finish before the
    // old Scene is replaced below.
    FlushDestroys();
    m_active = std::make_unique<Scene>(path);
    {
        // Holds back Awake until the builder has made the whole scene, so hooks can find objects
        // created after their own. The inner braces end the batch before the lists are compacted.
        WakeBatch batch;
        it->second(*m_active);
    }
    CompactLists();
}

void Engine::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    TemplateRegistry()[path] = std::move(builder);
}

bool Engine::HasTemplate(const std::string& path) { return TemplateRegistry().count(path) > 0; }

GameObject* Engine::Instantiate(const std::string& path, Transform* parent) {
    auto it = TemplateRegistry().find(path);
    // Stops builds with asserts on; where asserts are compiled out, the branch below logs the
    // error and returns null, so callers must allow for null.
    assert(it != TemplateRegistry().end() && "Instantiate of an unregistered template");
    if (it == TemplateRegistry().end()) {
        Log::Error("no template is registered at '{}'", path);
        return nullptr;
    }
    // Ends after the builder returns, so the new objects have normally woken when the caller gets
    // the pointer. Inside an outer batch, such as a scene build, they wake only when that one
    // ends.
    WakeBatch batch;
    return it->second(parent);
}

// ---- application events ----------------------------------------------------------------------

void Engine::BroadcastApplicationPause(bool paused) {
    // Walks a copy, because a hook may create components and make m_all reallocate; those
    // newcomers do not get this event.
    std::vector<Component*> all = m_all;
    for (Component* c : all)
        if (c && c->m_allSlot >= 0 && c->isActiveAndEnabled())
            SafeCall("OnApplicationPause", *c, [c, paused] { c->OnApplicationPause(paused); });
}

void Engine::BroadcastApplicationQuit() {
    // Copied for the same reason as in the pause broadcast.
    std::vector<Component*> all = m_all;
    for (Component* c : all)
        if (c && c->m_allSlot >= 0 && c->isActiveAndEnabled())
            SafeCall("OnApplicationQuit", *c, [c] { c->OnApplicationQuit(); });
}

}  // namespace engine
