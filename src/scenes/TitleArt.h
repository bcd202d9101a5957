#pragma once
// The game's title block, shown by the loading scene and the menu: the plaque with the name in
// gold and the subtitle in the current language.

#include "engine/core/Math.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace scenes::menu {

/// Builds the title at `position` (from the top centre of `parent`); returns the plaque picture.
engine::Image& BuildTitle(engine::Transform& parent, engine::Vector2 position);

}  // namespace scenes::menu
