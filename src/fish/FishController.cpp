/*
 * Runs a fish as a small state machine. Update first turns a circling fish about its centre, then
 * advances the path or wait that m_motion names, while the exit swim and the pay-out flight run as
 * tweens. Contacts lead to a stun, a lure or OnDie, which books the catch and hands over to
 * OnDeathClipEnd for the pay-out. Circling and the wait both hang on isBaiting, so clearing that
 * flag releases a fish. The spawn path, the exit swim and the pay-out each finish by deactivating
 * the object, which OnDisable reports to the pool.
 */
#include "fish/FishController.h"

#include "data/Saturating.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/Fishes.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "fish/ContactLayers.h"
#include "fish/FindService.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "fish/SwordFishController.h"
#include "progression/TutorialGate.h"
#include "shell/GameVariables.h"

#include <cmath>
#include <optional>
#include <string>

namespace reef {
namespace {

using engine::Time;
using engine::Vector3;

// The expedition relics, by their record index.
constexpr int kHunterCrestRelic = 0;
constexpr int kAncientCopperRelic = 1;
constexpr int kMysticLureRelic = 2;
// Relic levels at which catches count towards the next upgrade.
constexpr int kHunterCollectionLevel = 2;
constexpr int kAncientCountLevel = 4;
constexpr int kMysticCountLevel = 2;

// Offsets of the circling centre from a bait, and from a hunter-crest marker.
constexpr float kBaitOffsets[] = {-1.0f, -0.5f, 0.5f, 1.0f};
constexpr float kHunterOffsets[] = {-0.5f, -0.25f, 0.25f, 0.5f};
// Degrees a circling fish turns per frame: drawn from a range around a bait, fixed around the crest.
constexpr float kBaitTurnMin = 2.0f;
constexpr float kBaitTurnMax = 3.0f;
constexpr float kHunterTurn = 1.5f;
// The bait path runs this many times as fast as the spawn path.
constexpr float kBaitPathSpeedFactor = 3.0f;
// Whole seconds of the exit swim: 4, 5 or 6.
constexpr int kExitSwimMinSeconds = 4;
constexpr int kExitSwimMaxSecondsExclusive = 7;
// The stun timer counts a dummy integer over the stun, as a timed tween.
constexpr int kStunTimerCount = 52;
// Steps this short face nowhere (the zero vector), as a normalised vector of them does.
constexpr float kFacingEpsilon = 0.00001f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kScaleSeconds = 0.01f;

// Does not clamp t, so the last step of a path may land slightly beyond p2. At t = 0.5 the weights
// of the three points are 0.25, 0.5 and 0.25.
Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    float u = 1 - t;
    return {u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x, u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y, 0};
}

float Pick(const float (&values)[4]) { return values[engine::Random::Shared().Range(0, 4)]; }

// Without a config service the static default table is returned, so the reference is valid either
// way.
const Fishes& FishTable() {
    static const Fishes none;
    auto* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configFish : none;
}

}  // namespace

// ---- set-up and paths -------------------------------------------------------------------------

void FishController::SetUpFish(int hp, int Gold, bool isBaited, int kind, float speed, bool _isdead, bool _isBomb,
                               bool _isShocked, bool _isHunter, engine::Vector3 MysticPosition) {
    Health = static_cast<float>(hp);
    goldReward = Gold;
    canBeBaited = isBaited;
    id = kind;
    FishSpeed = speed;
    isDead = _isdead;
    isBomb = _isBomb;
    isShocked = _isShocked;
    isHunter = _isHunter;
    HunterCrestPosition = MysticPosition;
    if (engine::Animator* a = animator.Get(); a && (id == kShark || id == kMermaid)) a->SetBool("isBonus", true);

    // The Mystic Lure marks its three kinds with a sparkle.
    GameData* record = Record();
    // A missing record counts as level 0. At that level the marlin wears the coin sparkle; from
    // level 1 it changes to the star, and the shark and mermaid get the coins.
    int mystic = record ? record->GetExpeditionLevel(kMysticLureRelic) : 0;
    if (mystic >= 1) {
        if (id == kShark || id == kMermaid) SetShown(CoinParticle, true);
        if (id == kMarlin) {
            SetShown(StarParticle, true);
            SetShown(CoinParticle, false);
        }
    } else if (id == kMarlin) {
        SetShown(CoinParticle, true);
        SetShown(StarParticle, false);
    }
}

void FishController::PlayOnMoveFishFixed(const std::array<engine::Vector3, 3>& wps) {
    // Has to come before the flags below, since it clears m_motion and fishMoveFixed.
    StopMotion();
    m_path[0] = {wps[0].x, wps[0].y, 0};
    m_path[1] = {wps[1].x, wps[1].y, 0};
    m_path[2] = {wps[2].x, wps[2].y, 0};
    isDone = false;
    tParam = 0;
    m_motion = Motion::SpawnPath;
    fishMoveFixed = true;
    // Start where the path starts, so the first step faces along it rather than from wherever
    // the fish's last life ended; the first step is taken at once.
    transform().SetPosition(m_path[0]);
    StepPath();
}

void FishController::PlayOnMoveFishManual(engine::Vector3 startPos, engine::Vector3 endPos) {
    // A fish on its exit swim can be lured, and that tween also writes the position, so it must
    // end before the path takes over.
    tweenMove.Kill();
    tweenMove.Reset();
    StopMotion();
    isMovingManual = true;
    destination = {endPos.x, endPos.y, 0};
    // Bent towards the middle of the field: the control point is the scene origin.
    m_path[0] = {startPos.x, startPos.y, 0};
    // From (-4, 2) to (4, 2) the halfway point is (0, 1), pulled towards the origin from the
    // straight line's (0, 2).
    m_path[1] = {0, 0, 0};
    m_path[2] = destination;
    isDone = false;
    tParam2 = 0;
    m_motion = Motion::BaitPath;
    fishMoveManual = true;
    StepPath();
}

void FishController::StepPath() {
    // Leaving before t advances holds a stunned fish at its point on the curve, and it goes on
    // from there afterwards.
    if (isPause || Time::timeScale() == 0) return;
    const bool bait = m_motion == Motion::BaitPath;
    // A reference to the member, so the advance is kept and Update can test it for the end of the
    // path.
    float& t = bait ? tParam2 : tParam;
    // With FishSpeed 0.1 and a frame of 0.02 s, t grows by 0.002 on the spawn path and by 0.006 on
    // the bait path; the whole spawn path then takes 10 s.
    t += Time::deltaTime() * FishSpeed * (bait ? kBaitPathSpeedFactor : 1.0f);
    Vector3 q = Bezier(m_path[0], m_path[1], m_path[2], t);
    transform().SetPositionAndRotation(q, FacingAngle(transform().position(), q));
}

void FishController::FinishSpawnPath() {
    // Swam off the field: free for the next fish of its kind.
    StopMotion();
    tParam = 0;
    isDone = true;
    gameObject().SetActive(false);
}

void FishController::FinishBaitPath() {
    fishMoveManual = false;
    m_motion = Motion::None;
    tParam2 = 0;
    isDone = true;
    // The bait may have been withdrawn during the approach, through OnEnableBait(false). The fish
    // then skips the circling and leaves at once.
    if (isBaitAppear) {
        isMovingManual = false;
        StartWaitForRelease();
    } else {
        StopMotion();
        isMovingManual = false;
        // BaitEffect took this away; giving it back lets another bait lure the fish during its
        // exit swim.
        canBeBaited = true;
        StartExitSwim();
    }
}

void FishController::PlayHunterCrestBonus() {
    // Drawn once, so the circle keeps its centre for the whole stay. Update uses the crest centre
    // only if isHunter is set, so SetUpFish must have run with that flag.
    offSetX = Pick(kHunterOffsets);
    offSetY = Pick(kHunterOffsets);
    StartWaitForRelease();
}

void FishController::StartWaitForRelease() {
    // When a bait path ends, Update has already passed its circling block for this frame, so the
    // first turn comes a frame later.
    isBaiting = true;
    m_motion = Motion::WaitForRelease;
    m_waitFrame = Time::frameCount();
}

void FishController::StopMotion() {
    // Leaves tweenMove, isBaiting and the path parameters alone; callers that need those ended do
    // it themselves.
    m_motion = Motion::None;
    fishMoveFixed = false;
    fishMoveManual = false;
}

void FishController::StartExitSwim() {
    engine::Vector2 heading = transform().right();
    // Measured from the field's origin, not from the fish: at (3, 2) with heading (1, 0) the
    // target is (12, 0), so the fish may veer from its old heading.
    Vector3 target{heading.x * kExitSwimReach, heading.y * kExitSwimReach, 0};
    int seconds = engine::Random::Shared().Range(kExitSwimMinSeconds, kExitSwimMaxSecondsExclusive);
    m_exitSwimLast = transform().position();
    tweenMove.Kill();
    tweenMove = engine::Tweens::Move(transform(), target, static_cast<float>(seconds))
                    .SetEase(engine::Ease::Linear)
                    .OnUpdate([this] {
                        Vector3 now = transform().position();
                        // The tween writes the position itself, so the step to face is measured
                        // from the position stored at the previous update.
                        FaceStep(m_exitSwimLast, now);
                        m_exitSwimLast = now;
                    })
                    .OnComplete([this] {
                        tweenMove.Reset();
                        gameObject().SetActive(false);
                    });
}

float FishController::FacingAngle(engine::Vector3 from, engine::Vector3 to) {
    // The z part affects only the length. Dividing x and y by the same length leaves the angle
    // unchanged: a step of (1, 1) gives 45 degrees, and the zero vector gives 0.
    Vector3 step{to.x - from.x, to.y - from.y, 0 - from.z};
    float length = step.Length();
    step = length > kFacingEpsilon ? step / length : Vector3{};
    return std::atan2(step.y, step.x) * kRadiansToDegrees;
}

void FishController::FaceStep(engine::Vector3 from, engine::Vector3 to) {
    // With time stopped there may be no step at all, and a zero step would snap the fish round to
    // angle 0.
    if (Time::timeScale() == 0) return;
    transform().SetRotation(FacingAngle(from, to));
}

void FishController::Update() {
    // A stun leaves isBaiting set, so the circling resumes by itself when the stun ends.
    if (!isBaiting || isStun || Time::timeScale() == 0) {
        isRotating = false;
    } else {
        isRotating = true;
        engine::Transform& t = transform();
        Vector3 before = t.position();
        if (isHunter) {
            Vector3 centre{HunterCrestPosition.x + offSetX, HunterCrestPosition.y + offSetY, 0};
            // 360 / 1.5 makes a full circle in 240 frames.
            t.RotateAround(centre, {0, 0, 1}, kHunterTurn);
        } else {
            Vector3 centre{baitPosition.x + offSetX, baitPosition.y + offSetY, 0};
            // The sign of randomVector's z sets the direction of the circle, while the turn is
            // drawn anew each frame, so the speed wavers.
            t.RotateAround(centre, randomVector, engine::Random::Shared().Range(kBaitTurnMin, kBaitTurnMax));
        }
        FaceStep(before, t.position());
    }

    switch (m_motion) {
        case Motion::SpawnPath:
            // The end is noticed one update after the step that reached it, so the final position
            // is held for a frame first.
            if (tParam >= 1) FinishSpawnPath();
            else StepPath();
            break;
        case Motion::BaitPath:
            if (tParam2 >= 1) FinishBaitPath();
            else StepPath();
            break;
        case Motion::WaitForRelease:
            // A release during a stun or a time stop is not lost: the fish keeps waiting and
            // leaves once both are over.
            if (Time::frameCount() > m_waitFrame && !isBaiting && Time::timeScale() != 0 && !isStun) {
                StopMotion();
                canBeBaited = true;
                StartExitSwim();
            }
            break;
        case Motion::None:
            break;
    }
}

// ---- contacts ---------------------------------------------------------------------------------

void FishController::OnTriggerEnter2D(engine::Collider2D& other) {
    // Keeps a second contact, such as a net and the laser together, from booking the same catch
    // twice.
    if (isDead) return;
    const std::string& tag = other.tag();
    if (tag == ContactTags::kBullet) {
        const FishLinks& links = Links();
        // Without the link the damage is 0 and so is the chance, which leaves only a draw of
        // exactly 0 to catch a fish with health.
        OnLoseHealth(links.gunDamage ? links.gunDamage() : 0.0f);
    } else if (tag == ContactTags::kItemStun) {
        OnStunEffect();
    } else if (tag == ContactTags::kItemBait) {
        // A fish already lured has canBeBaited off, so a second bait does not redirect it.
        if (!canBeBaited || isStun) return;
        // The bait's trigger sits on a child of the bait picture; the fish heads for the picture.
        engine::Transform* parent = other.transform().parent();
        baitPosition = parent ? parent->position() : other.transform().position();
        isBaitAppear = true;
        BaitEffect();
    } else if (tag == ContactTags::kItemBomb) {
        if (isBomb) OnDie();
    } else if (tag == ContactTags::kLaserGun) {
        OnDie();
    }
}

void FishController::BaitEffect() {
    canBeBaited = false;
    tweenMove.Kill();
    tweenMove.Reset();
    StopMotion();
    // Marks the spawn path as spent; m_motion is no longer SpawnPath, so Update does not take this
    // for an arrival.
    tParam = 1;
    tParam2 = 0;
    PlayOnMoveFishManual(transform().position(), baitPosition);
    // The path ends at the bait itself, so the offsets also set the circle's radius: 0.5 and -1
    // give about 1.12 units. No offset is zero, which keeps the radius from vanishing.
    offSetX = Pick(kBaitOffsets);
    offSetY = Pick(kBaitOffsets);
    randomVector = engine::Random::Shared().Range(0, 2) == 0 ? Vector3{0, 0, -1} : Vector3{0, 0, 1};
}

// ---- catch and pay-out ------------------------------------------------------------------------

float FishController::CatchChance(float health, float damage) { return damage / (health + damage) * 100.0f; }

bool FishController::RollCatch(float health, float damage, engine::Random& random) {
    // Health 30 and damage 10 give 10 / 40 x 100 = 25 percent. Damage equal to the health gives
    // only 50.
    float chance = CatchChance(health, damage);
    return random.Range(0.0f, 100.0f) <= chance;
}

void FishController::OnLoseHealth(float damage) {
    if (RollCatch(Health, damage, engine::Random::Shared())) OnDie();
}

void FishController::OnDie() {
    const FishLinks& links = Links();
    isDead = true;
    // This alone would look like a release to the waiting state; StopMotion below ends that wait,
    // so no exit swim starts.
    isBaiting = false;
    if (id == kMarlin) {
        // The marlin is reported here, with value 0, because OnDeathClipEnd pays nothing for it.
        if (links.updateFishValue) links.updateFishValue(kMarlin, 0);
        if (links.updateFishCount) links.updateFishCount(kMarlin, 1);
        if (auto* sword = GetComponent<SwordFishController>()) sword->OnDie();
    }
    StopMotion();
    tParam = 1;
    tParam2 = 0;
    // A running exit swim would drag the dying fish along and could deactivate it before its
    // pay-out.
    tweenMove.Kill();
    tweenMove.Reset();

    if (id >= 0 && id < kKindCount) {
        int& caught = GameVariables::FISH_COLLECTION[static_cast<size_t>(id)];
        caught = SaturatingAdd(caught, 1);
    }
    if (GameData* record = Record()) {
        // The relic tests are for equality: catches count only while the relic stands at exactly
        // that level, not above it.
        if (record->GetExpeditionLevel(kHunterCrestRelic) == kHunterCollectionLevel)
            record->UpdateExpeditionCollection(id);
        if (record->GetExpeditionLevel(kAncientCopperRelic) == kAncientCountLevel && id == kMarlin)
            record->SetAncientFishTotal(1);
        if (record->GetExpeditionLevel(kMysticLureRelic) == kMysticCountLevel) {
            if (id == kShark) record->SetMysticFishProgress(0);
            else if (id == kMermaid) record->SetMysticFishProgress(1);
            else if (id == kMarlin) record->SetMysticFishProgress(2);
        }
    }
    // The marlin has no catch task.
    if (id >= 0 && id < kMarlin && links.updateCountTask) links.updateCountTask(id);

    if (engine::SpriteRenderer* stun = StunEffect.Get()) stun->SetEnabled(false);
    if (engine::Animator* stunAnimator = StunAnimator.Get()) stunAnimator->SetEnabled(false);

    engine::Animator* a = animator.Get();
    // Only an enabled animator that has the state can play the death; waiting for any other would
    // leave the catch unpaid.
    if (a && a->HasState(kDeathState) && a->isActiveAndEnabled()) {
        a->SetBool("isDead", true);
    } else if (id != kMarlin) {
        // Without a death clip to wait for, the pay-out follows at once.
        OnDeathClipEnd();
    }
}

void FishController::OnDeathClipEnd() {
    // A clip end reported for a living fish pays nothing.
    if (!isDead) return;
    if (id == kShark || id == kMermaid) OnBonus();
    else if (id != kMarlin) OnGetReward();
}

void FishController::OnGetReward() {
    const FishLinks& links = Links();
    engine::Transform& t = transform();
    Vector3 from = t.position();
    std::optional<Vector3> target = links.goldFlyPosition ? links.goldFlyPosition() : std::nullopt;
    // Without a counter position the fish flies to where it already is, so the flight takes no
    // time and the recycling still runs.
    Vector3 gold = target.value_or(from);
    bool bonus = links.isHaveBonus && links.isHaveBonus();
    int amount = bonus ? 2 * goldReward : goldReward;
    // A closed gate holds back the gold and its reports, but the catch is still counted and the
    // flight still plays.
    if (GoldFlows()) {
        if (links.updateGoldText) links.updateGoldText(amount);
        if (links.updateFishValue) links.updateFishValue(id, amount);
        if (links.onCheckLevelStage) links.onCheckLevelStage(amount);
        if (links.showCatchGold) links.showCatchGold(from, amount);
    }
    if (links.updateFishCount) links.updateFishCount(id, 1);
    if (links.onCheckBarPower) links.onCheckBarPower();
    if (links.playSound) links.playSound("coin");
    SetShown(CoinParticle, true);
    SetSortingOrder(kGoldFlightOrder);

    engine::Tweens::Scale(t, kGoldFlightScale, kScaleSeconds);
    float dx = from.x - gold.x;
    float dy = from.y - gold.y;
    // Distance over speed: offsets of 3 and 4 make 5 units, flown in 2 s.
    float seconds = std::sqrt(dx * dx + dy * dy) / kGoldFlightSpeed;
    // This tween is not kept in tweenMove, so pausing or killing that handle does not affect the
    // flight. On landing the object goes inactive before its look is restored, so the change does
    // not show at the counter.
    engine::Tweens::Move(t, gold, seconds).OnComplete([this] {
        SetShown(CoinParticle, false);
        gameObject().SetActive(false);
        if (engine::SpriteRenderer* sprite = spriteFish.Get()) sprite->SetSprite(originalSprite);
        SetSortingOrder(kRecycledOrder);
        engine::Tweens::Scale(transform(), kRestScale, kScaleSeconds);
    });
}

void FishController::OnBonus() {
    const FishLinks& links = Links();
    // Takes the fish off the field before a bonus round opens; id and goldReward are untouched and
    // still serve the reports below.
    OnReset();
    if (links.updateFishCount) links.updateFishCount(id, 1);
    // The count above is reported even with the gate closed; the value and the bonus round are
    // not.
    if (!GoldFlows()) return;
    if (links.updateFishValue) links.updateFishValue(id, goldReward);
    if (id == kMermaid) {
        if (links.updateMermaidCount) links.updateMermaidCount(1);
        if (links.onBonusMermaidUI) links.onBonusMermaidUI();
    } else if (id == kShark) {
        if (links.updateSharkCount) links.updateSharkCount(1);
        if (links.onBonusSharkUI) links.onBonusSharkUI();
    }
}

void FishController::OnReset() {
    // Order and scale need no restoring here, since only the gold flight changes them.
    if (engine::SpriteRenderer* sprite = spriteFish.Get()) sprite->SetSprite(originalSprite);
    gameObject().SetActive(false);
}

// ---- stun -------------------------------------------------------------------------------------

void FishController::OnStunEffect() {
    isStun = true;
    // Each kind of motion has its own brake: isPause holds the path steps, isStun the circling and
    // the release, and the paused tween the exit swim.
    isPause = true;
    tweenMove.Pause();
    if (engine::SpriteRenderer* stun = StunEffect.Get()) stun->SetEnabled(true);
    if (engine::Animator* stunAnimator = StunAnimator.Get()) stunAnimator->SetEnabled(true);
    engine::Tweens::Int(0, kStunTimerCount, kStunSeconds, [](int) {})
        .SetTarget(&gameObject())
        .OnComplete([this] { EndStunEffect(); });
}

void FishController::EndStunEffect() {
    isPause = false;
    if (engine::Animator* stunAnimator = StunAnimator.Get()) stunAnimator->SetEnabled(false);
    if (engine::SpriteRenderer* stun = StunEffect.Get()) stun->SetEnabled(false);
    isStun = false;
    // The exit swim needs this call to go on; paths and circling resume from the cleared flags.
    tweenMove.Play();
}

// ---- engine hooks and helpers -----------------------------------------------------------------

void FishController::Awake() {
    if (engine::SpriteRenderer* sprite = spriteFish.Get()) originalSprite = sprite->sprite();
}

void FishController::OnEnable() {
    // The flag pairs the reports: an enable before a pool is set is not counted, and its disable
    // is then not reported either.
    if (FishPool* pool = m_fishPool.Live(); pool && !m_countedActive) {
        m_countedActive = true;
        pool->OnFishEnabled(m_poolSlot);
    }
}

void FishController::OnDisable() {
    // Going inactive ends whatever the fish was doing, as it ends a component's routines.
    StopMotion();
    if (!m_countedActive) return;
    m_countedActive = false;
    if (FishPool* pool = m_fishPool.Live()) pool->OnFishDisabled(m_poolSlot);
}

void FishController::SetSortingOrder(int order) {
    if (engine::SpriteRenderer* sprite = spriteFish.Get()) sprite->SetSortingOrder(order);
}

void FishController::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

GameData* FishController::Record() {
    // Only a found record is cached; while there is none, each call looks again.
    if (!_gameData) _gameData = FindService<GameData>();
    return _gameData;
}

bool FishController::GoldFlows() {
    GameData* record = Record();
    // No record counts as an open gate, and testing for it first keeps the dereference valid.
    return !record || TutorialGatesOpen(*record, FishTable());
}

}  // namespace reef
