#pragma once
// Small helpers for building and clearing scene objects from code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <type_traits>

namespace Ambrix {

class SceneObjectUtils {
public:
    /// Destroys every direct child of `object` (each with its own children), at the end of the
    /// frame as every destroy is.
    static void ClearChildren(engine::GameObject& object);
    /// ClearChildren of the transform's object.
    static void ClearChildren(engine::Transform& transform);
    /// A new empty object named `name` under `parent` (in the active scene when null).
    static engine::GameObject* CreateNewSceneObject(engine::Transform* parent, const std::string& name);
    /// CreateNewSceneObject, then adds a T to the new object and returns it.
    template <class T>
    static T& CreateNewSceneObject(engine::Transform* parent, const std::string& name) {
        static_assert(std::is_base_of_v<engine::Component, T>, "T must be a component");
        return CreateNewSceneObject(parent, name)->AddComponent<T>();
    }
};

}  // namespace Ambrix
