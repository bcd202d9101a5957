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

    /// The mask of a fish collider.
    static constexpr uint32_t kFishMask = 1u << kFishEffects;
    /// The mask of an effect collider (what the cannon and items should use).
    static constexpr uint32_t kFishEffectsMask = 1u << kFish;
};

/// The tags by which a collider touching a fish names its effect.
struct ContactTags {
    /// A bullet's net: the catch roll with the cannon's damage.
    static constexpr const char* kBullet = "Bullet";
    /// The shock gun: a stun.
    static constexpr const char* kItemStun = "ItemStun";
    /// The bait: lures a fish that can be baited to the bait object's parent.
    static constexpr const char* kItemBait = "ItemBait";
    /// The bomb: kills the kinds a bomb kills.
    static constexpr const char* kItemBomb = "ItemBomb";
    /// The laser beam: kills every fish it touches.
    static constexpr const char* kLaserGun = "LaserGun";
};

}  // namespace reef
