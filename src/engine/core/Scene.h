#pragma once
// A loaded scene: it owns its game objects. Scenes are built by registered builder functions
// (see SceneManager) and destroyed as a whole when another scene is loaded.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string path) : m_path(std::move(path)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The registered path, e.g. "Scenes/MainGame".
    const std::string& path() const { return m_path; }
    /// The last path element ("MainGame").
    std::string name() const;
    /// Root objects in creation (sibling) order.
    const std::vector<GameObject*>& rootObjects() const { return m_roots; }
    size_t objectCount() const { return m_objects.size(); }

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    void Adopt(std::unique_ptr<GameObject> object, bool asRoot);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string m_path;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
