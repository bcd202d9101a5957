#pragma once
// The item buttons of the game scene, as a scene editor would hold them: the item manager, the
// three slots on the right edge of the field (slot art, the item, its count and its name), and
// over each slot its draggable button with the ghost picture, the circle its effect covers, the
// effect's trigger and its animation (the bomb's flash, ring and shake; the bait sinking into the
// water; the shock gun's discharge, which switches its trigger on).
//
// The scene builder calls BuildItems once with the HUD canvas, before the panels (which must
// cover the buttons). Missing art is logged and drawn as nothing.

namespace engine {
class Text;
class Transform;
}

namespace reef {

class ItemController;
class ItemManager;

/// World radii of the effects (their triggers and circles).
inline constexpr float kBombRadius = 1.6f;
inline constexpr float kBaitRadius = 4.0f;
inline constexpr float kShockRadius = 2.2f;

struct ItemsScene {
    ItemManager* manager = nullptr;
    /// Bomb, bait, shock gun.
    ItemController* buttons[3] = {};
};

ItemsScene BuildItems(engine::Transform& hudCanvas);

/// A tutorial copy of one item (0 bomb, 1 bait) under `parent` at the item's slot: its slot art
/// with a count badge (returned in `count`) and its draggable button with the real effect.
ItemController& BuildTutorialItem(int item, engine::Transform& parent, engine::Text** count);

}  // namespace reef
