#pragma once
// Small builders for the network's overlay screens: an overlay canvas kept across scene loads,
// elements laid out in canvas pixels from their parent's centre (y up), labels and pictures.
// Art is taken from the renderer's sprite library when there is one (the game); without one
// (tests) pictures fall back to flat colours.

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {
class Canvas;
class GameObject;
class Image;
class Transform;
struct Sprite;
}  // namespace engine

namespace engine::standin::admob::widgets {

/// A root overlay canvas at `sortingOrder` above the camera layers, kept across scene loads.
Canvas& OverlayCanvas(const std::string& name, int sortingOrder);
/// An element centred at `center` of `size` under `parent`.
GameObject& Element(Transform& parent, const std::string& name, Vector2 center, Vector2 size);
/// An element that fills its parent.
GameObject& Stretch(Transform& parent, const std::string& name);
/// A picture of sprite `art` (when the renderer has it), otherwise a rectangle of `fallback`.
Image& Picture(GameObject& on, std::string_view art, Color fallback);
/// A label in its element's box.
Text& Label(GameObject& on, std::string text, float fontSize, Color color, bool bold = false,
            TextAnchor alignment = TextAnchor::MiddleCenter);
/// The sprite `name` of the running renderer, or null (no renderer, or no such art).
const Sprite* Art(std::string_view name);

}  // namespace engine::standin::admob::widgets
