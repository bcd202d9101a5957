/*
 * Runs the player's cannon: it turns a press into an aimed, paid shot, switches between the open
 * cannons, and swaps in a laser gun for a single shot. Update and FireAt check the firing interval
 * and end in Shoot, which checks the gold; AimAndShoot then sends a pooled bullet or fires the
 * armed laser. The laser moves through Off, Arming, Armed, Firing and Returning, driven mostly by
 * finished tweens, with isDisable holding back shots while parts move. Start has to run first,
 * because it fills the bullet pool and records the positions the swaps use.
 */
#include "cannon/GunController.h"

#include "data/Saturating.h"
#include "cannon/BulletController.h"
#include "cannon/CannonLinks.h"
#include "cannon/CannonLookups.h"
#include "progression/TaskManager.h"
#include "cannon/GunManager.h"
#include "cannon/VipMemberManager.h"
#include "data/AdConfig.h"
#include "data/ConfigWeapon.h"
#include "data/DialogConfig.h"
#include "rewards/DialogManager.h"
#include "data/GameData.h"
#include "engine/app/Input.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fish/FishController.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "progression/TutorialGate.h"
#include "sdk/ads/AdmobManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/PlaySettings.h"
#include "shell/SoundManager.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Tweens::Move;
using engine::Vector2;
using engine::Vector3;

/// The base's mount point for the head, as a fraction of the base's height above its bottom edge.
constexpr float kMountHeight = 0.46f;
/// The muzzle, as a fraction of the head's height below its top edge.
constexpr float kMuzzleFromTop = 0.02f;
/// Bullets and nets draw above the fish.
constexpr float kBulletScaleSmall = 0.7f;
// Used from cannon 4 upward; cannons 1 to 3 take the small scale.
constexpr float kBulletScaleLarge = 0.9f;

// An index outside the list gives null, so a short or empty picture list leaves an image without a
// sprite instead of reading past the end.
const engine::Sprite* SpriteAt(const std::vector<const engine::Sprite*>& sprites, int index) {
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)] : nullptr;
}

/// Shows `sprite` on `image` at its native size, turning about the sprite's own pivot.
void ShowSprite(engine::Image& image, const engine::Sprite* sprite) {
    image.SetSprite(sprite);
    if (!sprite) return;
    image.SetNativeSize();
    if (engine::RectTransform* rt = engine::RectTransform::Of(image.gameObject()))
        rt->SetPivot({sprite->pivot.x, 1 - sprite->pivot.y});  // sprite pivots are y-down, rects y-up
}

/// The drawn height of an image in its own units, or 0 without a sprite.
float SpriteHeight(const engine::Image& image) {
    const engine::Sprite* sprite = image.sprite();
    if (!sprite) return 0;
    const engine::RectTransform* rt = engine::RectTransform::Of(image.gameObject());
    return rt ? rt->size().y : sprite->rect.height;
}

/// The sprite's pivot height above its bottom edge, as a fraction of its height.
float PivotFromBottom(const engine::Image& image) {
    const engine::Sprite* sprite = image.sprite();
    // A sprite pivot is measured from the top, so a pivot.y of 0.8 lies 0.2 of the height above
    // the bottom edge. Without a sprite the middle is assumed.
    return sprite ? 1 - sprite->pivot.y : 0.5f;
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get()) go->SetActive(active);
}

void SetAlpha(engine::Image& image, float alpha) {
    engine::Color c = image.color();
    c.a = alpha;
    image.SetColor(c);
}

/// Moves `object` to the world point `to` over `seconds`, then runs `then`; without the
/// object, runs `then` at once.
void MoveThen(const Ref<GameObject>& object, Vector3 to, float seconds, bool unscaled, std::function<void()> then) {
    // Without the object the callback runs inside this call, so callers must have set their phase
    // and flags before they come here.
    GameObject* go = object.Get();
    if (!go) {
        then();
        return;
    }
    // Ends an earlier move of the same object, which would otherwise pull it towards another point
    // at the same time.
    engine::Tweens::Kill(go->transform());
    Move(go->transform(), to, seconds).SetUpdate(unscaled).OnComplete(std::move(then));
}

}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------------

void GunController::OnEnable() {
    // The fish read the cannon through their hooks; each call finds the registered cannon.
    FishLinks& fish = reef::Links();
    // The hooks capture nothing and look the cannon up on each call, so they stay valid after this
    // object is gone and then report no damage and no bonus.
    fish.gunDamage = [] {
        GunController* gun = cannon::Registered<GunController>();
        return gun ? gun->GetGunDamage() : 0.0f;
    };
    fish.isHaveBonus = [] {
        GunController* gun = cannon::Registered<GunController>();
        return gun && gun->GetBonus();
    };
    fish.setGunDisabled = [](bool disabled) {
        if (GunController* gun = cannon::Registered<GunController>()) gun->SetDisableGun(disabled);
    };
    // Enabling can happen more than once, but the service is added once and removed once in
    // OnDestroy.
    if (m_registered) return;
    ServiceManager::AddService<GunController>(this);
    m_registered = true;
}

void GunController::Start() {
    m_gameData = cannon::Registered<GameData>();
    if (!m_gunManager) m_gunManager = cannon::Registered<GunManager>();
    if (!m_gameData) engine::Log::Error("The cannon has no player record: shots are free and nothing is saved");
    holdToFire = PlaySettings::HoldToFire();
    targetLock = PlaySettings::TargetLock();

    // gunPos is local and laserPosition is a world position. ReturnToCannon depends on the
    // difference: it sets the body down at the world point and then tweens it locally to gunPos.
    if (GameObject* body = GunBody.Get()) gunPos = body->transform().localPosition();
    if (GameObject* laser = LaserGun.Get()) laserPosition = laser->transform().position();
    isDisable = true;
    _isChangingGun = false;

    GameData* data = m_gameData;
    // Before the first counted game, or without a record, play starts with cannon 1 whatever index
    // is stored.
    gunLevel = (!data || data->GetGamePlayedCount() <= 0) ? 1 : data->GetWeaponIndex();
    maxLevel = m_gunManager ? m_gunManager->GetUnLockGun() : GunManager::kOpenGuns;
    if (gunLevel < 1 || gunLevel > maxLevel) {
        // A stored cannon 7 with 5 as the highest open one starts as cannon 5. The highest level
        // has to be at least 1, because std::clamp is undefined when its bounds are reversed.
        int chosen = std::clamp(gunLevel, 1, maxLevel);
        engine::Log::Warning("Stored cannon {} is not open (highest {}); starting with cannon {}", gunLevel, maxLevel,
                             chosen);
        gunLevel = chosen;
    }
    SetGunDamage();
    SetGunSpeed();
    CreateBullets();
    LaserPictures(false);
    // Comes after CreateBullets, so the new bullets receive their pictures, and before the laser
    // position is taken, because PlaceHead puts the head on its mount in here.
    ChangeGun();
    // The laser gun takes the place of the turning head (on its mount now), raised a little.
    if (GameObject* body = GunBody.Get()) {
        Vector3 p = GunHeadImage.Get() ? GunHeadImage->transform().position() : body->transform().position();
        offsetLaserPosition = {p.x, p.y + kLaserRaise};
    }
    // FireLaser tweens the ray to white, so its own colour is kept here for ResetLaser.
    if (engine::Image* ray = LaserRay.Get()) originColor = ray->color();
    isDisable = false;
    m_started = true;
}

void GunController::OnDestroy() {
    for (const Ref<GameObject>& object : {GunBody, LaserGun, GunHead}) {
        // Position, scale and turn tweens run on transforms, and colour tweens on the images
        // themselves, so each image below is cleared under both targets.
        if (GameObject* go = object.Get()) engine::Tweens::Kill(go->transform());
    }
    for (const Ref<engine::Image>& image : {GunHeadImage, GunBodyImage, LaserRay, LaserCircle, LaserStar}) {
        if (engine::Image* i = image.Get()) {
            engine::Tweens::Kill(i);
            engine::Tweens::Kill(i->transform());
        }
    }
    engine::Tweens::Kill(transform());
    if (m_registered) ServiceManager::RemoveService<GunController>(this);
    m_registered = false;
}

// ---- collaborators -----------------------------------------------------------------------------

MainManager* GunController::Main() {
    if (!m_mainManager.Get()) m_mainManager = cannon::Registered<MainManager>();
    return m_mainManager.Get();
}

GameData* GunController::Data() {
    if (!m_gameData) m_gameData = cannon::Registered<GameData>();
    return m_gameData;
}

// Shoot asks this before it compares gold and FireBullet before it charges, so a shot that costs
// nothing is not refused for lack of gold either. A missing record counts as free.
bool GunController::GoldFlows() {
    GameData* data = Data();
    return data && TutorialGatesOpen(*data, cannon::FishTable());
}

// The scene controller's total comes first, and the record stands in only without it. Charge
// follows the same order, so the amount tested and the amount reduced belong together.
int GunController::CurrentGold() {
    if (MainManager* main = Main()) return main->TotalGold;
    GameData* data = Data();
    return data ? data->current_gold : 0;
}

void GunController::Charge(int cost) {
    if (MainManager* main = Main()) {
        main->UpdateGoldText(-cost);
    } else if (GameData* data = Data()) {
        data->current_gold = SaturatingSub(data->current_gold, cost);
    }
}

bool GunController::PointerOverUI() const {
    engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->IsPointerOverUI();
}

void GunController::PlaySound(const std::string& name) {
    if (SoundManager* sound = cannon::Registered<SoundManager>()) sound->PlaySound(name);
}

int GunController::ShotCost() const { return ShotCostOf(gunLevel); }

// Levels count from 1 and the table from 0, so cannon 4 reads entry 3.
int GunController::ShotCostOf(int level) {
    const std::vector<int>& costs = cannon::WeaponTable().goldCost;
    const int index = level - 1;
    // Without a table entry a cannon costs its number, as the built-in table has it.
    int cost = index >= 0 && index < static_cast<int>(costs.size()) ? costs[static_cast<size_t>(index)] : level;
    // Only costs above 6 are reduced: with the VIP benefit 7 becomes 6, while 6 stays 6.
    if (cost > 6) {
        const VipMemberManager* vip = cannon::Registered<VipMemberManager>();
        if (vip && vip->DecreaseGunCost()) cost -= 1;
    }
    // A negative table entry would turn the charge into a gain, so the cost stops at 0.
    return std::max(cost, 0);
}

// The manager counts cannons from 0. Without a manager the last damage value stays in force.
void GunController::SetGunDamage() {
    if (GunManager* guns = m_gunManager.Get()) gunDamage = guns->GetTrueDamage(gunLevel - 1);
}

void GunController::SetGunSpeed() {
    if (GunManager* guns = m_gunManager.Get()) gunSpeed = guns->GetTrueSpeed(gunLevel - 1);
}

// Gives degrees counter-clockwise from the right: a target straight above gives 90, one up and to
// the right at equal distances 45. The target is taken to lie at z 0; depth enters only the
// length, which cancels out in atan2 and so matters only for the near-zero test.
float GunController::AimAngle(Vector3 from, Vector3 to) {
    Vector3 d{to.x - from.x, to.y - from.y, 0 - from.z};
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= 0.00001f) return 0;
    return std::atan2(d.y / length, d.x / length) * 57.29578f;
}

// ---- firing ------------------------------------------------------------------------------------

void GunController::Update() {
    if (!m_started || isDisable) return;
    // The lock is updated before the firing test, so a shot in this frame already follows a lock
    // just set or dropped.
    if (targetLock) {
        WatchLongPress();
        FollowLock();
    }
    // A held pointer fires too when the player asked for it; the interval below paces it.
    if (engine::Input::GetMouseButtonDown(0)) m_pressBeganInField = !PointerOverUI();
    const bool pressed = engine::Input::GetMouseButtonDown(0) ||
                         (holdToFire && m_pressBeganInField && engine::Input::GetMouseButton(0));
    if (!pressed) return;
    const float now = engine::Time::time();
    // The pointer is tested against the interface again, since a held press that began in the
    // field may have moved onto a button.
    if (!(now > nextFire) || PointerOverUI()) return;
    if (engine::Input::touchCount() < 1) return;
    engine::Camera* camera = engine::Camera::main();
    std::optional<Vector3> target;
    // A locked fish decides the target wherever the pointer is, and needs no camera. With neither
    // fish nor camera the target stays empty and Shoot turns it down.
    if (FishController* locked = LockedFish()) target = locked->transform().position();
    else if (camera) target = camera->ScreenToWorld(engine::Input::mousePosition());
    Shoot(target);
}

// Fires without a pointer, so touches and interface are not looked at, but the interval holds and
// a locked fish replaces the given target.
bool GunController::FireAt(Vector3 target) {
    if (!m_started || isDisable) return false;
    if (!(engine::Time::time() > nextFire)) return false;
    if (FishController* locked = LockedFish()) target = locked->transform().position();
    return Shoot(target);
}

bool GunController::Shoot(std::optional<Vector3> target) {
    // The interval starts before the tests, so a refused shot waits too. Otherwise a held pointer
    // without enough gold would ask for the dialog on every frame.
    nextFire = engine::Time::time() + fireRate;
    // The gold is compared with what this shot really costs, so a shot never takes it below 0.
    if (GoldFlows() && CurrentGold() < ShotCost()) {
        ShowNotEnoughGold();
        return false;
    }
    if (!_isEnabled) return false;
    if (!target) {
        engine::Log::Warning("The cannon cannot aim: the scene has no camera");
        return false;
    }
    AimAndShoot(*target);
    // True means the shot reached AimAndShoot. It is also returned when every bullet is in flight
    // or the laser is not armed.
    return true;
}

// ---- target lock ---------------------------------------------------------------------------------

FishController* GunController::LockedFish() const {
    // A fish object can still exist while dead or inactive, so the reference alone does not prove
    // a usable target. The stored lock is left as it is; FollowLock clears it.
    FishController* fish = m_locked.Get();
    return fish && !fish->isDead && fish->gameObject().activeInHierarchy() ? fish : nullptr;
}

void GunController::LockOn(FishController* fish) { m_locked = fish; }

// Finds the nearest live fish by its centre, ignoring depth. The comparison is strict, so a fish
// exactly kLockRadius away is not taken, and of two equally near the first in the pool wins.
FishController* GunController::FishAt(Vector3 world) const {
    FishPool* pool = cannon::Registered<FishPool>();
    if (!pool) return nullptr;
    FishController* best = nullptr;
    float bestDistance = kLockRadius;
    for (const Ref<FishController>& ref : pool->fishControllers) {
        FishController* fish = ref.Get();
        if (!fish || fish->isDead || !fish->gameObject().activeInHierarchy()) continue;
        const Vector3 p = fish->transform().position();
        const float d = std::hypot(p.x - world.x, p.y - world.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = fish;
        }
    }
    return best;
}

// Follows one press from the frame it goes down. Releasing, dragging or reaching the time limit
// ends the watch, so a press changes the lock at most once however long it is held.
void GunController::WatchLongPress() {
    if (engine::Input::GetMouseButtonDown(0)) {
        m_pressStart = engine::Time::time();
        m_pressAt = engine::Input::mousePosition();
        m_pressWatched = !PointerOverUI();
    }
    if (!m_pressWatched || !engine::Input::GetMouseButton(0)) {
        m_pressWatched = false;
        return;
    }
    const engine::Vector2 at = engine::Input::mousePosition();
    // The distance is taken from the start of the press, not from the last frame, so a slow drag
    // is noticed as well.
    if (std::hypot(at.x - m_pressAt.x, at.y - m_pressAt.y) > kLockSlop) {
        m_pressWatched = false;  // a drag, not a press
        return;
    }
    if (engine::Time::time() - m_pressStart < kLockPressSeconds) return;
    m_pressWatched = false;
    engine::Camera* camera = engine::Camera::main();
    // A long press on open water lets a lock go.
    LockOn(camera ? FishAt(camera->ScreenToWorld(at)) : nullptr);
}

void GunController::FollowLock() {
    FishController* fish = m_locked.Get();
    if (!fish) return;
    engine::Camera* camera = engine::Camera::main();
    const Vector3 p = fish->transform().position();
    // Without a camera there is no visible area to compare with, and the fish counts as inside.
    const bool inField = !camera || camera->worldRect().Contains({p.x, p.y});
    if (!LockedFish() || !inField) {
        m_locked = nullptr;  // caught or gone: the cannon is free again
        return;
    }
    // Turns the cannon on every frame, so it tracks the fish between shots too.
    TurnTo(AimAngle(AimOrigin(), p));
}

// The angle has to be taken from the part that turns, which is the laser gun once it is armed and
// the head otherwise. If that part is missing, the cannon's own position serves.
Vector3 GunController::AimOrigin() const {
    if (isLaserOn) {
        if (GameObject* laser = LaserGun.Get()) return laser->transform().position();
    } else if (engine::Image* head = GunHeadImage.Get()) {
        return head->transform().position();
    }
    return transform().position();
}

void GunController::ShowNotEnoughGold() {
    const std::string text = GameVariables::Pick("Not enough coin.", "Không đủ xu");
    const int kind = cannon::DialogTable().dialog_not_enough_enabled == 1 ? kDialogNotEnoughGold : kDialogOldNotEnough;
    if (DialogManager* dialogs = cannon::Registered<DialogManager>())
        dialogs->ShowDialog(text, kind, -1);
    else
        engine::Log::Info("Not enough gold for a shot of cannon {}", gunLevel);
}

void GunController::AimAndShoot(Vector3 target) {
    // The field is flat; a depth left in the target would carry the bullet out of its plane.
    target.z = 0;
    const Vector3 origin = AimOrigin();
    const float angle = AimAngle(origin, target);
    TurnTo(angle);
    if (isLaserOn) {
        // Only the armed laser fires. In any other phase the call just turns the gun, and no
        // bullet leaves while isLaserOn is set.
        if (m_laser == LaserPhase::Armed) FireLaser();
        return;
    }
    GameObject* body = GunBody.Get();
    if (body && !body->activeInHierarchy()) return;
    Recoil(angle);
    FireBullet(target);
}

void GunController::TurnTo(float angle) {
    // The art points up, so an object facing `angle` is turned by angle − 90.
    if (engine::Image* head = GunHeadImage.Get()) head->transform().SetRotation(angle - 90);
    // Both guns are turned whichever is showing, so neither appears at an old angle after a swap.
    if (GameObject* laser = LaserGun.Get()) laser->transform().SetRotation(angle - 90);
}

void GunController::Recoil(float angle) {
    engine::Image* head = GunHeadImage.Get();
    if (!head) return;
    engine::Transform& t = head->transform();
    engine::Tweens::Kill(t);
    // Each kick starts from the rest position, so quick shots cannot push the head further back
    // one after another.
    t.SetLocalPosition(m_headRest);
    const float radians = angle * engine::kDeg2Rad;
    // The kick goes against the shot: at 90 degrees the cosine is 0 and the sine 1, so the head
    // moves straight down by kRecoilDistance.
    const Vector3 kicked{m_headRest.x - std::cos(radians) * kRecoilDistance,
                         m_headRest.y - std::sin(radians) * kRecoilDistance, m_headRest.z};
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::LocalMove(t, kicked, kRecoilDuration))
        .Append(engine::Tweens::LocalMove(t, m_headRest, kRecoilDuration))
        .SetTarget(&head->gameObject());
}

BulletController* GunController::FreeBullet() const {
    for (const Ref<BulletController>& bullet : Bullets)
        if (BulletController* b = bullet.Get(); b && b->GetBoolReady()) return b;
    return nullptr;
}

void GunController::FireBullet(Vector3 target) {
    BulletController* bullet = FreeBullet();
    if (!bullet) return;  // every bullet is out: the tap does nothing and costs nothing
    // Taken once, so the charge and the reported value agree. The report carries the price even
    // when no gold flows.
    const int cost = ShotCost();
    if (GoldFlows()) Charge(cost);
    if (auto analytics = cannon::GameAnalytics()) {
        analytics->UpdateGunCount(gunLevel - 1, 1);
        analytics->UpdateGunValue(gunLevel - 1, cost);
    }
    // Read again for each shot, so a change in the manager's speed takes effect without changing
    // cannons.
    SetGunSpeed();

    Vector3 muzzle = GunHead.Get() ? GunHead->transform().position() : transform().position();
    muzzle.z = 0;
    engine::Transform& t = bullet->transform();
    t.SetPosition(muzzle);
    // The bullet starts at the muzzle and not at the head's turning point, so its angle is worked
    // out afresh from there.
    t.SetRotation(AimAngle(muzzle, target) - 90);
    bullet->gameObject().SetActive(true);
    // Claims the bullet: FreeBullet skips it until it is marked ready again.
    bullet->SetReady(false);
    PlaySound("cannon");

    const float dx = target.x - muzzle.x;
    const float dy = target.y - muzzle.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The flight time is distance over speed, so 6 units at speed 12 take 0.5 seconds. A near
    // target or a speed of 0 takes the other branch, which also avoids dividing by zero, and the
    // bullet goes off at the target at once.
    if (distance > instantBulletPosition && gunSpeed > 0) {
        bullet->SetParticle(isHaveBonus);
        Ref<BulletController> ref(bullet);
        Move(t, target, distance / gunSpeed).SetEase(engine::Ease::Linear).OnComplete([ref] {
            if (BulletController* b = ref.Get()) b->OnFire();
        });
    } else {
        t.SetPosition(target);
        bullet->OnFire();
    }
    if (cannon::TutorialRunning()) cannon::CallLinked<TutorialManager>(CannonLinks::Get().closeGunPanel);
}

void GunController::CreateBullets() {
    GameObject* panel = BulletPanel.Get();
    if (BulletObject.empty() || !engine::Engine::HasTemplate(BulletObject)) {
        engine::Log::Error("The cannon has no bullet template '{}': it cannot fire", BulletObject);
        return;
    }
    for (int i = 0; i < BulletAmount; ++i) {
        GameObject* go = engine::Engine::Current().Instantiate(BulletObject, panel ? &panel->transform() : nullptr);
        BulletController* bullet = go ? go->GetComponent<BulletController>() : nullptr;
        if (!bullet) {
            engine::Log::Error("The bullet template '{}' has no BulletController", BulletObject);
            if (go) GameObject::Destroy(go);
            // Further copies of the same template would fail the same way, so the loop ends here.
            return;
        }
        // Inactive and ready is the resting state of a pooled bullet, the one FreeBullet looks
        // for.
        go->SetActive(false);
        bullet->SetReady(true);
        Bullets.emplace_back(bullet);
    }
}

// ---- cannon change -----------------------------------------------------------------------------

void GunController::ChangeGun() {
    engine::Transform& t = transform();
    engine::Tweens::Kill(t);
    // The home position is taken once. Read again during a dip, the lowered point would become
    // home and the cannon would sink with each change.
    if (!m_homeKnown) {
        m_home = t.position();
        m_homeKnown = true;
    }
    t.SetPosition(m_home);
    const Vector3 home = m_home;
    Ref<GunController> self(this);
    engine::Tweens::NewSequence()
        .Append(Move(t, {home.x, home.y - kChangeDip, home.z}, kChangeDuration))
        .Append(Move(t, home, kChangeDuration))
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (GunController* gun = self.Get()) gun->_isChangingGun = false;
        });

    // The pictures lie in pairs, base then head: cannon 3 uses entries 4 and 5.
    if (engine::Image* body = GunBodyImage.Get()) ShowSprite(*body, SpriteAt(GunSprite, 2 * gunLevel - 2));
    if (engine::Image* head = GunHeadImage.Get()) ShowSprite(*head, SpriteAt(GunSprite, 2 * gunLevel - 1));
    PlaceHead();

    if (gunLevel >= 1 && gunLevel <= kGunCount) {
        // Three cannons share one look: 1 to 3 give group 0, 4 to 6 group 1 and 7 to 9 group 2.
        const int group = (gunLevel - 1) / 3;
        MainManager* main = Main();
        // The scene controller's pictures win, and the cannon's own lists serve only when those
        // are empty or there is no controller.
        const auto& bullets = main && !main->BulletSprites.empty() ? main->BulletSprites : BulletSprites;
        const auto& nets = main && !main->WebSprites.empty() ? main->WebSprites : WebSprites;
        const float scale = group == 0 ? kBulletScaleSmall : kBulletScaleLarge;
        for (const Ref<BulletController>& ref : Bullets)
            if (BulletController* b = ref.Get()) b->SetLook(SpriteAt(bullets, group), SpriteAt(nets, group), scale);
    }
    isDisable = false;
    SetGunDamage();
}

// Works from the drawn heights, so both sprites must be set before it runs. A base 100 high with
// its pivot in the middle is raised by 50, which puts its lower edge at local height 0, and the
// head is mounted at 46.
void GunController::PlaceHead() {
    engine::Image* base = GunBodyImage.Get();
    engine::Image* head = GunHeadImage.Get();
    if (base && base->sprite()) {
        const float h = SpriteHeight(*base);
        base->transform().SetLocalPosition({0, h * PivotFromBottom(*base), 0});
        if (head) head->transform().SetLocalPosition({0, h * kMountHeight, 0});
    }
    if (head) {
        // Recoil starts from this point and returns to it, so it is read only after the head has
        // been placed.
        m_headRest = head->transform().localPosition();
        if (GameObject* muzzle = GunHead.Get(); muzzle && head->sprite()) {
            const float h = SpriteHeight(*head);
            const float pivotFromTop = 1 - PivotFromBottom(*head);
            // For a head 80 high with its pivot a quarter of the way up, this gives 80 * (0.75 -
            // 0.02) = 58.4 above the pivot.
            muzzle->transform().SetLocalPosition({0, h * (pivotFromTop - kMuzzleFromTop), 0});
        }
    }
}

// The level is stored and used unchecked, so callers must pass one from 1 to maxLevel. The flag
// blocks both buttons until the tween in ChangeGun completes.
void GunController::SelectGun(int level) {
    if (GameData* data = Data()) data->SetGunIndex(level);
    gunLevel = level;
    _isChangingGun = true;
    ChangeGun();
}

void GunController::OnBtnNextGunLevel() {
    if (_isChangingGun) return;
    // Wraps round: past the highest open cannon comes cannon 1, and the previous button goes the
    // other way.
    SelectGun(gunLevel + 1 > maxLevel ? 1 : gunLevel + 1);
}

void GunController::OnBtnPreviousGunLevel() {
    if (_isChangingGun) return;
    SelectGun(gunLevel == 1 ? maxLevel : gunLevel - 1);
}

// ---- laser gun ---------------------------------------------------------------------------------

void GunController::ChangeLaserGun(bool _isOn) {
    if (_isOn) {
        // Arming is refused in every phase but Off, so a second request cannot restart the swap
        // while the laser is rising, firing or going back.
        if (m_laser != LaserPhase::Off) {
            engine::Log::Warning("The laser gun is armed already");
            return;
        }
        // Set before any movement, because MoveThen may run its callbacks at once when a part is
        // missing.
        m_laser = LaserPhase::Arming;
        if (MainManager* main = Main()) main->DisableChangeGunButton(true);
        isDisable = true;
        const float parkY = transform().position().y - kLaserParkDepth;
        Vector3 body = GunBody.Get() ? GunBody->transform().position() : transform().position();
        Ref<GunController> self(this);
        MoveThen(GunBody, {body.x, parkY, 0}, kLaserSwapDuration, false, [self] {
            GunController* gun = self.Get();
            if (!gun) return;
            // The head is out of play by now, so both guns can be set upright before the laser gun
            // appears.
            gun->TurnTo(90);
            SetActive(gun->GunBody, false);
            if (GameObject* laser = gun->LaserGun.Get()) {
                laser->transform().SetPosition(gun->laserPosition);
                laser->SetActive(true);
            }
            // Started from the first move's callback, so the laser gun rises only after the body
            // is down. Shots stay disabled until it has arrived.
            MoveThen(gun->LaserGun, gun->offsetLaserPosition, kLaserSwapDuration, false, [self] {
                GunController* g = self.Get();
                if (!g) return;
                g->isDisable = false;
                g->isLaserOn = true;
                g->m_laser = LaserPhase::Armed;
            });
        });
        return;
    }

    if (MainManager* main = Main()) main->DisableChangeGunButton(false);
    m_laser = LaserPhase::Returning;
    // Opens the way for exactly one ReturnToCannon in this round.
    m_returning = false;
    GameData* data = Data();
    // An interstitial needs a record with neither the no-ad nor the VIP flag and a non-zero table
    // entry. In every other case the cannon returns straight away.
    const bool adAllowed = data && !data->isNoAd && !data->isHaveVip && cannon::AdTable().interstitial_laser != 0;
    AdmobManager* ads = adAllowed ? cannon::Registered<AdmobManager>() : nullptr;
    if (ads) {
        Ref<GunController> self(this);
        auto back = [self] {
            if (GunController* gun = self.Get()) gun->ReturnToCannon();
        };
        // Both callbacks lead to the same return, so the cannon comes back whether the ad closes
        // or fails. Until one of them arrives shots stay disabled.
        ads->ShowInterstitial("scene_game", back, back).Forget();
    } else {
        ReturnToCannon();
    }
}

void GunController::FireLaser() {
    m_laser = LaserPhase::Firing;
    PlaySound("laser");
    cannon::CallLinked<MainManager>(CannonLinks::Get().resetBarPower);
    if (TaskManager* tasks = cannon::Registered<TaskManager>()) tasks->UpdateCountTask(TaskManager::kTaskLaser);
    isDisable = true;
    LaserPictures(true);
    // The beam can touch fish only while it grows: the collider goes on here and off again in the
    // callback below.
    if (engine::Collider2D* beam = LaserCollider.Get()) beam->SetEnabled(true);

    engine::Image* star = LaserStar.Get();
    engine::Image* ray = LaserRay.Get();
    engine::Image* circle = LaserCircle.Get();
    if (star) {
        // Three whole turns: the shortest way to −1080 degrees would not turn at all.
        m_starSpin = engine::Tweens::LocalRotate(star->transform(), -1080, kLaserSpinDuration, engine::RotateMode::Full)
                         .SetEase(engine::Ease::Linear)
                         .SetUpdate(true);
        // The beam's tweens run on unscaled time, so it plays through at the same pace when game
        // time is slowed or stopped.
        engine::Tweens::Scale(star->transform(), 1.6f, kLaserGrowDuration).SetUpdate(true);
    }
    if (ray) {
        engine::Tweens::ScaleX(ray->transform(), 2.3f, kLaserGrowDuration).SetUpdate(true);
        engine::Tweens::Color(*ray, engine::Color::White(), kLaserGrowDuration).SetUpdate(true);
    }
    Ref<GunController> self(this);
    auto grown = [self] {
        GunController* gun = self.Get();
        if (!gun) return;
        // The beam has caught every fish it touched while it grew.
        if (engine::Collider2D* beam = gun->LaserCollider.Get()) beam->SetEnabled(false);
        engine::Image* s = gun->LaserStar.Get();
        if (engine::Image* c = gun->LaserCircle.Get()) engine::Tweens::Fade(*c, 0, kLaserFadeDuration).SetUpdate(true);
        if (engine::Image* r = gun->LaserRay.Get()) engine::Tweens::Fade(*r, 0, kLaserFadeDuration).SetUpdate(true);
        if (s) {
            // The reset hangs on the star's fade, the last step of the effect. Without a star it
            // has to be called directly, or the cannon would stay disabled.
            engine::Tweens::Fade(*s, 0, kLaserFadeDuration).SetUpdate(true).OnComplete([self] {
                if (GunController* g = self.Get()) g->ResetLaser();
            });
        } else {
            gun->ResetLaser();
        }
    };
    // The circle's growth marks the end of the growing phase. Without a circle a delayed call of
    // the same length takes over, so the laser still finishes.
    if (circle)
        engine::Tweens::Scale(circle->transform(), 1.6f, kLaserGrowDuration).SetUpdate(true).OnComplete(grown);
    else
        engine::Tweens::DelayedCall(kLaserGrowDuration, grown).SetUpdate(true).SetTarget(&gameObject());
}

void GunController::ResetLaser() {
    // The spin is stopped first, or it would go on turning the star after its rotation is set back
    // to 0 below.
    m_starSpin.Kill();
    m_starSpin.Reset();
    LaserPictures(false);
    if (engine::Collider2D* beam = LaserCollider.Get()) beam->SetEnabled(false);
    if (engine::Image* ray = LaserRay.Get()) ray->SetColor(originColor);
    ChangeLaserGun(false);
    for (const Ref<engine::Image>& ref : {LaserRay, LaserCircle, LaserStar}) {
        engine::Image* image = ref.Get();
        if (!image) continue;
        // The pictures are hidden by now, so restoring them cannot flash on screen. Setting alpha
        // to 1 also overrides the alpha that came with originColor.
        SetAlpha(*image, 1);
        image->transform().SetLocalScale({1, 1, 1});
        image->transform().SetLocalRotation(0);
    }
}

void GunController::ReturnToCannon() {
    if (m_returning) return;  // the interstitial's closed and error callbacks both lead here
    m_returning = true;
    const float parkY = transform().position().y - kLaserParkDepth;
    Vector3 laser = LaserGun.Get() ? LaserGun->transform().position() : transform().position();
    Ref<GunController> self(this);
    // The return runs on unscaled time, unlike the arming moves.
    MoveThen(LaserGun, {laser.x, parkY, 0}, kLaserReturnDuration, true, [self] {
        GunController* gun = self.Get();
        if (!gun) return;
        GameObject* body = gun->GunBody.Get();
        if (body) {
            // The body rises from the place where the laser gun first stood and then moves to its
            // own local position.
            body->transform().SetPosition(gun->laserPosition);
            body->SetActive(true);
        }
        SetActive(gun->LaserGun, false);
        auto done = [self] {
            GunController* g = self.Get();
            if (!g) return;
            g->isDisable = false;
            if (MainManager* main = g->Main()) main->DisableAllButton(false);
            g->isLaserOn = false;
            // Has to be Off before the bar is looked at again, because ChangeLaserGun refuses to
            // arm in any other phase.
            g->m_laser = LaserPhase::Off;
            // The beam's own catches may have filled the bar again while it could not arm.
            if (MainManager* main = g->Main()) main->CheckLaserArming();
        };
        // With no body to move there is no tween to finish the swap, so it is completed here.
        if (!body) {
            done();
            return;
        }
        engine::Tweens::LocalMove(body->transform(), gun->gunPos, kLaserReturnDuration).SetUpdate(true).OnComplete(done);
    });
}

// Hiding also switches the collider off, but showing does not switch it on; FireLaser does that
// itself.
void GunController::LaserPictures(bool shown) {
    for (const Ref<engine::Image>& ref : {LaserRay, LaserCircle, LaserStar})
        if (engine::Image* image = ref.Get()) image->gameObject().SetActive(shown);
    if (!shown)
        if (engine::Collider2D* beam = LaserCollider.Get()) beam->SetEnabled(false);
}

}  // namespace reef
