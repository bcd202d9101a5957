/*
 * Clears and creates scene objects through the engine's own calls. Both ClearChildren forms end in
 * the GameObject one, which keeps the copying of the child list in one place.
 */
#include "sdk/SceneObjectUtils.h"

#include <vector>

namespace Ambrix {

void SceneObjectUtils::ClearChildren(engine::GameObject& object) {
    // A copy: destroying may change the list of children.
    std::vector<engine::Transform*> children = object.transform().children();
    for (engine::Transform* child : children) engine::GameObject::Destroy(&child->gameObject());
}

void SceneObjectUtils::ClearChildren(engine::Transform& transform) {
    ClearChildren(transform.gameObject());
}

engine::GameObject* SceneObjectUtils::CreateNewSceneObject(engine::Transform* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent);
}

}  // namespace Ambrix
