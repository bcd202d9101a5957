#pragma once
// A named, tagged node of a scene: a transform plus components. Objects are created through
// `GameObject::Create` (into the active scene, or under a parent) and destroyed with `Destroy`,
// which takes effect at the end of the frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    using TransformFactory = std::unique_ptr<Transform> (*)(GameObject&);

    /// A new active object in the active scene, or under `parent` (and in its scene).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    /// The same with a transform of a derived kind (a UI RectTransform).
    template <class TransformT>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
        return CreateImpl(name, parent, [](GameObject& owner) -> std::unique_ptr<Transform> {
            return std::make_unique<TransformT>(owner);
        });
    }

    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activation propagates to children: OnEnable/OnDisable (and a first Awake) run for every
    /// component whose effective state changes.
    void SetActive(bool value);

    Transform& transform() const { return *m_transform; }
    Scene& scene() const { return *m_scene; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        using Base = Component;
        component->m_updates = !std::is_same_v<decltype(&T::Update), void (Base::*)()>;
        component->m_lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = c->template As<T>(); t && !c->m_destroyed) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = c->template As<T>(); t && !c->m_destroyed) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = m_transform.get(); t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// First active object with this name in any loaded scene, or null.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    /// Destroys the object and its children at the end of this frame.
    static void Destroy(GameObject* object);
    /// Destroys one component at the end of this frame.
    static void Destroy(Component* component);
    /// Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    /// Delivers a trigger contact to this object's components.
    void SendTriggerEnter(Collider2D& other);

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    GameObject(Scene& scene, std::string name, TransformFactory makeTransform);
    static GameObject* CreateImpl(const std::string& name, Transform* parent, TransformFactory makeTransform);

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = c->template As<T>(); t && !c->m_destroyed) out.push_back(t);
        for (Transform* child : m_transform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    // Called by Transform when the object changes parent.
    void OnBecameChild();
    void OnBecameRoot();
    int RootIndex() const;
    void SetRootIndex(int index);
    /// Recomputes activeInHierarchy down the tree and runs the enable/disable hooks.
    void PropagateActivation(bool wasActive);
    void ApplyActivation(bool nowActive);
    void MarkDestroyTree();

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyQueued = false;
    std::unique_ptr<Transform> m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace engine
