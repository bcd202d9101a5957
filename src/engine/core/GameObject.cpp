/*
 * Builds scene nodes, gives them components and carries activation changes down the transform
 * tree. A new object is handed to its scene, which owns it, before it is linked under a parent;
 * components then register with the current Engine, which wakes and starts them. The stored
 * active-in-hierarchy flag is the state the hooks, searches and trigger messages here rely on, so
 * it is updated before any hook runs. Hooks may change the object while it is being walked, which
 * is why the loops use indices, copies and re-checks. Destruction is only queued here.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// The factory runs after the scene, name and active flags are set but before the component list is
// constructed, so a transform's constructor must not touch components.
GameObject::GameObject(Scene& scene, std::string name, TransformFactory makeTransform)
    : m_scene(&scene), m_name(std::move(name)), m_transform(makeTransform(*this)) {}

// Members are destroyed in reverse order of declaration, so the components go while the transform
// they point to still exists.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return CreateImpl(name, parent, [](GameObject& owner) { return std::make_unique<Transform>(owner); });
}

GameObject* GameObject::CreateImpl(const std::string& name, Transform* parent, TransformFactory makeTransform) {
    Engine& engine = Engine::Current();
    Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> owned(new GameObject(scene, name, makeTransform));
    GameObject* object = owned.get();
    scene.Adopt(std::move(owned), parent == nullptr);
    if (parent) {
        object->m_transform->m_parent = parent;
        parent->m_children.push_back(object->m_transform.get());
        object->m_transform->MarkDirty();
        // The object's own flag starts true, so its effective state is simply the parent's. With
        // no components attached yet, the flag can be set without running hooks.
        object->m_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return object;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The back pointers come before registration and waking, because a hook may already call
    // GetComponent, which goes through them.
    component->m_gameObject = this;
    component->m_transform = m_transform.get();
    Component& c = *component;
    m_components.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.Register(c);
    // On an inactive object outside a batch neither branch runs; the component stays unawoken
    // until ApplyActivation first turns the object on.
    if (engine.inWakeBatch())
        engine.QueueWake(c);
    else if (m_activeInHierarchy)
        engine.Wake(c);
}

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    bool was = m_activeInHierarchy;
    m_activeSelf = value;
    Transform* parent = m_transform->parent();
    // Under an inactive parent both the old and the new state are false, so only the object's own
    // flag changes and no hook runs.
    bool now = m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy);
    if (now != was) ApplyActivation(now);
}

void GameObject::PropagateActivation(bool wasActive) {
    (void)wasActive;
    Transform* parent = m_transform->parent();
    bool now = m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy);
    if (now != m_activeInHierarchy) ApplyActivation(now);
}

void GameObject::ApplyActivation(bool nowActive) {
    m_activeInHierarchy = nowActive;
    Engine& engine = Engine::Current();
    // The frame loops' flags are updated for all components before the first hook, so they already
    // agree with the object's state when a hook runs.
    for (const auto& component : m_components) engine.SetListedActive(*component, nowActive);
    // A hook may add components; iterate by index over the ones present now.
    size_t count = m_components.size();
    // Components that a hook adds lie past the count; Attach has dealt with their waking, since
    // the active flag is already the new one.
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyed) continue;
        if (nowActive) {
            if (!c->m_awoken) {
                if (!engine.inWakeBatch()) engine.Wake(*c);  // a batch wakes its own at its end
            } else if (c->m_enabled) {
                engine.QueueStart(*c);
                Engine::SafeCall("OnEnable", *c, [c] { c->OnEnable(); });
            }
        } else {
            // Routines stop even for a disabled component, which gets no OnDisable.
            engine.routines().StopAll(*c);
            if (c->m_awoken && c->m_enabled) Engine::SafeCall("OnDisable", *c, [c] { c->OnDisable(); });
        }
        if (m_activeInHierarchy != nowActive) return;  // a hook flipped us back; that call finished the job
    }
    // Iterates over a copy, because a hook may reparent children and change the list.
    std::vector<Transform*> children = m_transform->children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        bool childNow = go.m_activeSelf && m_activeInHierarchy;
        // A child switched off by its own flag is false before and after, so its whole subtree is
        // skipped.
        if (childNow != go.m_activeInHierarchy) go.ApplyActivation(childNow);
    }
}

void GameObject::OnBecameChild() { m_scene->RemoveRoot(this); }
void GameObject::OnBecameRoot() { m_scene->AddRoot(this); }

int GameObject::RootIndex() const {
    const auto& roots = m_scene->rootObjects();
    auto it = std::find(roots.begin(), roots.end(), this);
    // Yields the number of roots when the object is not among them.
    return static_cast<int>(it - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    auto& roots = m_scene->m_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after the removal, so the index counts the other roots only: of three roots two
    // remain, and 5 becomes 2, the last place, while -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

void GameObject::MarkDestroyTree() {
    MarkDestroyRequested();
    for (auto& c : m_components) {
        c->MarkDestroyRequested();
        // A ready component's flags read 3; adding this bit makes them 7, no longer exactly
        // kListedReady, so it stops updating before it is actually destroyed.
        Engine::Current().SetListedBit(*c, Engine::kListedGone, true);
        c->OnDestroyRequested();
    }
    for (Transform* child : m_transform->children()) child->gameObject().MarkDestroyTree();
}

// Inactive objects and those no longer alive are passed over; with duplicate names the first in
// scene order, then in the scene's object order, wins.
GameObject* GameObject::Find(const std::string& name) {
    for (Scene* scene : Engine::Current().loadedScenes())
        for (auto& object : scene->m_objects)
            if (object->m_activeInHierarchy && object->IsAlive() && object->m_name == name) return object.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (Scene* scene : Engine::Current().loadedScenes())
        for (auto& object : scene->m_objects)
            if (object->m_activeInHierarchy && object->IsAlive() && object->m_tag == tag) return object.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : Engine::Current().loadedScenes())
        for (auto& object : scene->m_objects)
            if (object->m_activeInHierarchy && object->IsAlive() && object->m_tag == tag) out.push_back(object.get());
    return out;
}

void GameObject::Destroy(GameObject* object) {
    if (object) Engine::Current().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) Engine::Current().QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Climbs to the root first, so passing a child keeps its whole tree, not just the child.
    Transform& root = object->transform().root();
    GameObject* top = &root.gameObject();
    Engine& engine = Engine::Current();
    Scene& target = engine.persistentScene();
    if (&top->scene() == &target) return;
    // Move the whole tree's ownership to the persistent scene.
    std::vector<GameObject*> tree{top};
    // The list grows while it is walked, so each object's children are appended and visited in
    // turn. It is complete before ownership starts to move.
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    Scene& source = top->scene();
    for (GameObject* go : tree) {
        std::unique_ptr<GameObject> owned = source.Release(go);
        // Only the top object is adopted as a root; the others keep their place under their
        // parents.
        if (owned) target.Adopt(std::move(owned), go == top);
    }
}

void GameObject::SendTriggerEnter(Collider2D& other) {
    if (!m_activeInHierarchy || !IsAlive()) return;
    // Components added by a handler during this delivery do not receive the contact.
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i].get();
        // Like the engine we model, trigger messages reach disabled behaviours as well.
        if (!c->m_awoken || c->m_destroyed) continue;
        Engine::SafeCall("OnTriggerEnter2D", *c, [c, &other] { c->OnTriggerEnter2D(other); });
        // A handler that deactivates the object ends the delivery for the remaining components.
        if (!m_activeInHierarchy) return;
    }
}

}  // namespace engine
