#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    // The engine destroys a scene's objects (with their hooks) before deleting the scene; what
    // is left here are plain deletions. Children first, so no transform is deleted while linked.
    for (auto& object : m_objects) {
        object->transform().m_children.clear();
        object->transform().m_parent = nullptr;
    }
    m_objects.clear();
}

std::string Scene::name() const {
    size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

void Scene::Adopt(std::unique_ptr<GameObject> object, bool asRoot) {
    object->m_scene = this;
    if (asRoot) m_roots.push_back(object.get());
    m_objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    RemoveRoot(object);
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == object; });
    if (it == m_objects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    *it = std::move(m_objects.back());
    m_objects.pop_back();
    return owned;
}

void Scene::AddRoot(GameObject* object) {
    if (std::find(m_roots.begin(), m_roots.end(), object) == m_roots.end()) m_roots.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), object), m_roots.end());
}

}  // namespace engine
