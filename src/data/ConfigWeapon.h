#pragma once
// The cannon table ("Data/weapon_config"); every array has one entry per cannon, index cannon − 1.

#include <vector>

namespace reef {

struct ConfigWeapon {
    /// Cannons, and so the entries every per-cannon array needs.
    static constexpr int kCannons = 9;
    /// Gold per shot.
    std::vector<int> goldCost;
    /// Price of the first power or speed upgrade.
    std::vector<int> baseCost;
    /// Price added per level already bought.
    std::vector<int> upgradeCost;
    /// Price of unlocking the cannon (0 for the ones open from the start).
    std::vector<int> unlockCost;
    /// Damage at power 0 (damage = base × (1 + 0.05 × power)).
    std::vector<int> baseDamage;
    /// Bullet speed at speed 0, world units per second.
    std::vector<int> baseSpeed;
    /// Power-bar fill per catch.
    float laser_percentage_per_unit = 0.0f;
};

}  // namespace reef
