/*
 * Looks up sprites through the current render system and creates interface elements under a given
 * parent. Both element builders return the new object by reference, so callers can add components
 * and nest further elements in it.
 */
#include "scenes/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

const engine::Sprite* SpriteNamed(const char* name) {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render && name ? render->sprites().Load(name) : nullptr;
}

GameObject& Element(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    auto& rt = *engine::RectTransform::Of(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return *go;
}

GameObject& Stretch(const std::string& name, Transform& parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    auto& rt = *engine::RectTransform::Of(*go);
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // matches the parent and keeps following it.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return *go;
}

}  // namespace scenes
