#pragma once
// The player's cannon at the bottom of the game scene. A tap on the field turns the cannon
// towards it, charges the shot's gold, and flies a pooled bullet to the tapped point, where its
// net opens (BulletController). The next and previous buttons step through the open cannons.
// When the power bar is full the scene controller arms the one-shot laser gun
// (ChangeLaserGun(true)); the next tap fires its beam, which kills every fish it touches, and
// the normal cannon comes back.
//
// Scene objects (set by the scene builder, see CannonSceneSetup):
//   the cannon (this object, fixed at the bottom centre)
//     GunBody        the normal cannon: it sinks away while the laser gun is up
//       GunBodyImage the base, fixed
//       GunHeadImage the turning head (art points up, turned by aim angle − 90); recoils
//         GunHead    the muzzle, where bullets start
//     LaserGun       the laser gun, parked below the screen; turns like the head
//       LaserCircle, LaserStar, LaserRay (the beam, with LaserCollider tagged "LaserGun")
// Bullets are made from the template BulletObject under BulletPanel when the cannon starts.
//
// Other subsystems set `isDisable` (wave changes, bonus rounds, the tutorial) and `isHaveBonus`
// (golden time) directly. The cannon enters the ServiceManager when enabled and leaves when
// destroyed. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Collider2D;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace reef {

class BulletController;
class FishController;
class GameData;
class GunManager;
class MainManager;

class GunController : public engine::Component {
public:
    /// Highest cannon number.
    static constexpr int kGunCount = 9;
    /// Seconds between two shots at least.
    static constexpr float kFireRate = 0.1f;
    /// Below this distance from the muzzle the net opens at once (world units).
    static constexpr float kInstantBulletDistance = 0.0025f;
    /// Recoil: how far the head kicks back (canvas pixels) and each half's seconds.
    static constexpr float kRecoilDistance = 30.0f;
    static constexpr float kRecoilDuration = 0.1f;
    /// Cannon change: the dip (world units) and each half's seconds.
    static constexpr float kChangeDip = 1.0f;
    static constexpr float kChangeDuration = 0.1f;
    /// Laser: how far below the cannon the guns park (world units), and the raise above the
    /// body where the laser gun fires from.
    static constexpr float kLaserParkDepth = 3.0f;
    static constexpr float kLaserRaise = 0.3f;
    static constexpr float kLaserSwapDuration = 0.6f;
    static constexpr float kLaserGrowDuration = 1.5f;
    static constexpr float kLaserFadeDuration = 2.0f;
    static constexpr float kLaserSpinDuration = 5.0f;
    static constexpr float kLaserReturnDuration = 1.0f;
    /// Dialog kinds of the not-enough-gold notice (DialogManager::ShowDialog numbering).
    static constexpr int kDialogNotEnoughGold = 1;
    static constexpr int kDialogOldNotEnough = 3;

    // ---- scene fields -------------------------------------------------------------------------
    /// The gun manager (damage, speed, open cannons).
    engine::Ref<GunManager> m_gunManager;
    engine::Ref<engine::Image> GunHeadImage, GunBodyImage;
    /// Two sprites per cannon: base (body) of cannon L at 2L − 2, head at 2L − 1.
    std::vector<const engine::Sprite*> GunSprite;
    /// The muzzle point, where bullets start.
    engine::Ref<engine::GameObject> GunHead;
    /// Parent of the pooled bullets (a world object).
    engine::Ref<engine::GameObject> BulletPanel;
    /// Template path of one bullet (an object with a BulletController).
    std::string BulletObject;
    /// The laser gun and the normal cannon body.
    engine::Ref<engine::GameObject> LaserGun, GunBody;
    engine::Ref<engine::Image> LaserRay, LaserCircle, LaserStar;
    /// The beam's trigger, tagged "LaserGun".
    engine::Ref<engine::Collider2D> LaserCollider;
    /// Bullets made at start.
    int BulletAmount = 24;
    /// Bullet and net pictures per cannon group (1-3, 4-6, 7-9), used when the scene controller
    /// has none in its BulletSprites and WebSprites.
    std::vector<const engine::Sprite*> BulletSprites, WebSprites;

    // ---- state --------------------------------------------------------------------------------
    /// Master switch for firing (nothing in the game clears it).
    bool _isEnabled = true;
    /// Current cannon, 1 to 9.
    int gunLevel = 1;
    /// Damage of the current cannon (the catch roll reads it).
    float gunDamage = 0;
    /// The bullet pool.
    std::vector<engine::Ref<BulletController>> Bullets;
    /// Bullet flight speed of the current cannon, world units per second.
    float gunSpeed = 0;
    float fireRate = kFireRate;
    /// Game time after which the next shot is allowed.
    float nextFire = 0;
    float instantBulletPosition = kInstantBulletDistance;
    /// Highest open cannon.
    int maxLevel = 7;
    /// The body's resting local position (where it returns after the laser).
    engine::Vector2 gunPos;
    /// Firing is blocked while set.
    bool isDisable = false;
    /// The laser gun is armed.
    bool isLaserOn = false;
    /// Where the laser gun parks, and where it fires from (world).
    engine::Vector2 laserPosition;
    engine::Vector2 offsetLaserPosition;
    /// The beam's colour at start.
    engine::Color originColor = engine::Color::White();
    bool _isChangingGun = false;
    /// Bonus mode (golden time): double gold, bullet sparkle.
    bool isHaveBonus = false;

    // ---- lifecycle ----------------------------------------------------------------------------
    /// Enters the ServiceManager.
    void OnEnable() override;
    /// Builds the bullet pool and shows the current cannon (see the top of this file).
    void Start() override;
    /// Polls for a tap and fires.
    void Update() override;
    /// Kills this cannon's tweens and leaves the ServiceManager.
    void OnDestroy() override;

    // ---- queries and settings -----------------------------------------------------------------
    float GetGunDamage() const { return gunDamage; }
    int GetGunLevel() const { return gunLevel; }
    /// gunDamage = the gun manager's GetTrueDamage(gunLevel − 1).
    void SetGunDamage();
    /// gunSpeed = the gun manager's GetTrueSpeed(gunLevel − 1).
    void SetGunSpeed();
    void SetDisableGun(bool flag) { isDisable = flag; }
    void DisableGun(bool enabled) { isDisable = enabled; }
    void SetBonus(bool flag) { isHaveBonus = flag; }
    bool GetBonus() const { return isHaveBonus; }
    void SetMaxLevel(int value) { maxLevel = value; }
    /// One more cannon is open (after an unlock).
    void OnIncreaseMaxLevel() { maxLevel += 1; }
    /// Gold one shot of the current cannon costs: the weapon table's goldCost, one less for a
    /// VIP player when it is 7 or more.
    int ShotCost() const;
    /// The same for cannon `gunLevel` (1 to 9), whether or not it is the one in use.
    static int ShotCostOf(int gunLevel);

    // ---- controls -----------------------------------------------------------------------------
    /// Next open cannon (after the last, the first); ignored during a change.
    void OnBtnNextGunLevel();
    /// Previous open cannon (before the first, the last); ignored during a change.
    void OnBtnPreviousGunLevel();
    /// Arms (true) or disarms (false) the laser gun.
    void ChangeLaserGun(bool _isOn);
    /// True while the laser gun can be armed: it is neither arming, armed, firing nor on its way
    /// back to the cannon. When it gets back, the scene controller re-checks its power bar.
    bool CanArmLaser() const { return m_laser == LaserPhase::Off; }

    // ---- held fire, target lock, keys ----------------------------------------------------------
    /// A held pointer fires at the cannon's interval (the player's setting; off: one shot a press).
    bool holdToFire = false;
    /// The pointer's current press began over the field, not over the interface (a drag from
    /// an item button must not fire held shots as it crosses the water).
    bool m_pressBeganInField = false;
    /// A long press on a fish locks the cannon on it (the player's setting).
    bool targetLock = false;
    /// How long a press must stay put to lock, in seconds, how far it may wander (design pixels),
    /// and how near the fish must be to the press (world units).
    static constexpr float kLockPressSeconds = 0.45f;
    static constexpr float kLockSlop = 40.0f;
    static constexpr float kLockRadius = 1.0f;
    /// One shot at `target` (world) when the interval allows, as a tap there would fire it (the
    /// keys' and the gamepad's way in); at the locked fish instead while there is one. False when
    /// nothing was fired.
    bool FireAt(engine::Vector3 target);
    /// The point the cannon aims from: the laser gun while it is on, else the cannon's head.
    engine::Vector3 AimOrigin() const;
    /// The fish the cannon is locked on while it lives, else null.
    FishController* LockedFish() const;
    /// Turns the cannon's head (and the laser gun) to face `angle` degrees (0 = right, 90 = up).
    void TurnTo(float angle);
    /// Locks on `fish` (null: no lock).
    void LockOn(FishController* fish);
    /// The nearest living fish within kLockRadius of `world`, or null.
    FishController* FishAt(engine::Vector3 world) const;

    /// The aim angle of `from` towards `to`: atan2 of the x-y direction in degrees, 0 when the
    /// points (nearly) coincide.
    static float AimAngle(engine::Vector3 from, engine::Vector3 to);

private:
    enum class LaserPhase { Off, Arming, Armed, Firing, Returning };

    MainManager* Main();
    GameData* Data();
    bool GoldFlows();
    bool PointerOverUI() const;
    void ShowNotEnoughGold();
    void AimAndShoot(engine::Vector3 target);
    bool Shoot(std::optional<engine::Vector3> target);
    void WatchLongPress();
    void FollowLock();
    void Recoil(float angle);
    void FireBullet(engine::Vector3 target);
    BulletController* FreeBullet() const;
    void CreateBullets();
    void ChangeGun();
    void SelectGun(int level);
    void PlaceHead();
    void PlaySound(const std::string& name);
    int CurrentGold();
    void Charge(int cost);
    void FireLaser();
    void ResetLaser();
    void ReturnToCannon();
    void LaserPictures(bool shown);

    engine::Ref<MainManager> m_mainManager;
    GameData* m_gameData = nullptr;
    bool m_started = false;
    bool m_registered = false;
    LaserPhase m_laser = LaserPhase::Off;
    /// Where the cannon rests (the change animation dips from here).
    engine::Vector3 m_home;
    bool m_homeKnown = false;
    /// The head's resting local position (the recoil kicks back from it).
    engine::Vector3 m_headRest;
    /// The laser star's spin, stopped when the laser resets.
    engine::Tween m_starSpin;
    /// Set when the return to the normal cannon has begun (the interstitial calls back once).
    bool m_returning = false;
    engine::Ref<FishController> m_locked;
    bool m_pressWatched = false;
    float m_pressStart = 0;
    engine::Vector2 m_pressAt;
};

}  // namespace reef
