#pragma once
// The trigger layers of the game field. Fish sit on one layer and react only to the layer of
// the things that act on them (bullet nets, the laser beam, the bomb, bait and shock items), so
// the contact system never tests a fish against a fish: with hundreds of fish on the field that
// is most of the pairs there would be.

#include <cstdint>

namespace reef {

struct ContactLayers {
    /// Every fish collider.
    static constexpr int kFish = 8;
    /// Everything whose tag acts on a fish: "Bullet", "ItemStun", "ItemBait", "ItemBomb", "LaserGun".
    static constexpr int kFishEffects = 9;

    static constexpr uint32_t Bit(int layer) { return 1u << layer; }
    /// The mask of a fish collider.
    static constexpr uint32_t kFishMask = Bit(kFishEffects);
    /// The mask of an effect collider (what the cannon and items should use).
    static constexpr uint32_t kFishEffectsMask = Bit(kFish);
};

}  // namespace reef
