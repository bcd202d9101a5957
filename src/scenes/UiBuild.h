#pragma once
// The smallest builders the scene files share: a sprite by catalogue name and interface
// elements placed by anchor or stretched over their parent.

#include "engine/core/Math.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine

namespace scenes {

/// The sprite catalogued as `name` (loaded on first use); null without a renderer or a name.
const engine::Sprite* SpriteNamed(const char* name);
inline const engine::Sprite* SpriteNamed(const std::string& name) { return SpriteNamed(name.c_str()); }
/// A centred-pivot element of `size` at `position` from `anchor` of `parent`.
engine::GameObject& Element(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size);
/// An element that fills `parent`.
engine::GameObject& Stretch(const std::string& name, engine::Transform& parent);

}  // namespace scenes
