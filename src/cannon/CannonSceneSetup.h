#pragma once
// The cannon's part of the game scene, as a scene editor would hold it: the gun manager, the
// sound component, the cannon with its base, turning head, muzzle and laser gun on the heads-up
// display, the previous and next cannon buttons, the bullet pool's parent in the world, and the
// weapon upgrade screen (inside the given shop panel, or inside a shop panel of its own).
//
// The scene builder calls BuildCannon once, then hands the scene controller what it needs:
//   MainManager::ShopUI         = shopPanel (when BuildCannon made it; also add it to GameUIs)
//   MainManager::ChangeGunButtons, AllButtons += changeGunButtons
//   MainManager::BulletSprites  = bulletSprites, WebSprites = webSprites, ClickSprites = clickSprites
// Objects are created in wake order: the gun manager before the cannon, so its records are there
// when the cannon starts.

#include <vector>

namespace engine {
class Button;
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine

namespace reef {

class GunController;
class GunManager;
class SoundManager;
class WeaponController;

/// Template path of one pooled bullet.
inline constexpr const char* kBulletTemplate = "Templates/Bullet";

/// What BuildCannon made.
struct CannonScene {
    GunManager* gunManager = nullptr;
    SoundManager* sound = nullptr;
    GunController* gun = nullptr;
    WeaponController* weapons = nullptr;
    /// The shop dialog BuildCannon made (inactive), or null when it was given one.
    engine::GameObject* shopPanel = nullptr;
    /// The weapons tab inside the shop.
    engine::GameObject* weaponPanel = nullptr;
    /// Previous and next cannon buttons.
    std::vector<engine::Button*> changeGunButtons;
    /// Bullet and net pictures per cannon group (1-3, 4-6, 7-9).
    std::vector<const engine::Sprite*> bulletSprites, webSprites;
    /// Button looks: 0 normal, 1 pressed, 2 disabled.
    std::vector<const engine::Sprite*> clickSprites;
};

/// Registers the bullet template (once per process; later calls do nothing).
void RegisterCannonTemplates();

/// Builds the cannon's objects (see the top of this file). `worldParent` takes the world objects
/// (the bullet pool) and `hudCanvas` the cannon and its buttons; the weapon screen goes into
/// `shopPanel` when given, else into a new inactive shop panel under `hudCanvas`. Null parents
/// make root objects. Missing art is logged and drawn as nothing.
CannonScene BuildCannon(engine::Transform* worldParent, engine::Transform* hudCanvas,
                        engine::Transform* shopPanel = nullptr);

}  // namespace reef
