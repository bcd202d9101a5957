#pragma once
// One fish on the field. The fish pool configures it (SetUpFish) and starts it on a curved path
// from one edge of the field to another; from then on it moves by itself, reacts to what touches
// it and, when caught, plays its death, pays out and reports the catch.
//
// Life of a fish object (created once by the pool, then recycled):
//   inactive (in the pool) -> spawned (SetUpFish, spawn path) -> one of
//     path ended -> inactive;
//     lured: bait path -> circling the bait -> exit swim -> inactive;
//     hunter crest: circling its marker -> exit swim -> inactive;
//     caught (isDead): death clip -> pay-out flight to the gold counter -> inactive, or for the
//       shark and the mermaid the bonus round, or for the marlin its own death (SwordFishController).
// Stunned is an overlay on any living state and ends by itself after kStunSeconds of game time.
// Deactivating the object is the only way back into the pool.
//
// Contacts: the other collider's tag names the effect ("Bullet", "ItemStun", "ItemBait",
// "ItemBomb", "LaserGun"); a caught fish ignores them all. A bullet hit never lowers Health: each
// hit is an independent roll with chance damage / (Health + damage).
//
// Everything outside the fish (gold, level and power bars, tasks, analytics, bonus rounds) is
// reached through Links() (fish/FishLinks.h). Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <array>

namespace engine {
class Animator;
class GameObject;
class Random;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace reef {

class FishPool;
class GameData;

class FishController : public engine::Component {
public:
    /// Fish kinds 0 to 13.
    static constexpr int kKindCount = 14;
    /// The shark: its catch opens the lucky wheel.
    static constexpr int kShark = 9;
    /// The mermaid: its catch opens the treasure pick.
    static constexpr int kMermaid = 12;
    /// The marlin: its catch opens the golden time (SwordFishController).
    static constexpr int kMarlin = 13;

    /// Seconds of game time a stun lasts.
    static constexpr float kStunSeconds = 2.5f;
    /// The exit swim heads for this distance from the field's centre along the fish's heading.
    static constexpr float kExitSwimReach = 12.0f;
    /// World units per second of the flight to the gold counter.
    static constexpr float kGoldFlightSpeed = 2.5f;
    /// Scale while flying to the gold counter, and the resting scale it returns to.
    static constexpr float kGoldFlightScale = 0.6f;
    static constexpr float kRestScale = 0.8f;
    /// Sorting orders of a fish flying to the gold counter and of a fish back in the pool.
    static constexpr int kGoldFlightOrder = 2;
    static constexpr int kRecycledOrder = 1;
    /// The death state of `animator`, whose end pays out (see OnDeathClipEnd).
    static constexpr const char* kDeathState = "Dead";

private:
    /// What the fish is doing besides circling. Each is a per-frame step run from Update (a
    /// routine each would cost the engine's routine list a search on every spawn and every
    /// recycle, which a field of thousands of fish cannot afford).
    enum class Motion : unsigned char { None, SpawnPath, BaitPath, WaitForRelease };

    // What every frame's Update reads comes first, beside the component's own flags, so a field
    // of thousands of fish costs few cache lines each.
    Motion m_motion = Motion::None;
    /// The curve being followed: start, control point, end.
    engine::Vector3 m_path[3];

public:
    /// Circling a bait or the hunter crest.
    bool isBaiting = false;
    /// Stunned: the path routines hold still.
    bool isPause = false;
    bool isStun = false;
    /// Released by the hunter crest.
    bool isHunter = false;
    /// True in frames in which the fish circles (for inspection).
    bool isRotating = false;
    /// Parameters (0 to 1) along the spawn path and the bait path.
    float tParam = 0;
    float tParam2 = 0;
    /// Path parameter advanced per second on the spawn path.
    float FishSpeed = 0;

    // ---- scene fields (set by the template builder) ------------------------------------------
    /// Drives swim, bonus and death through the booleans "isBonus" and "isDead".
    engine::Ref<engine::Animator> animator;
    /// The fish's picture; may be absent.
    engine::Ref<engine::SpriteRenderer> spriteFish;
    /// Coin sparkle (during the pay-out, and on relic-marked kinds) and star sparkle (the marlin
    /// with the Mystic Lure).
    engine::Ref<engine::GameObject> CoinParticle;
    engine::Ref<engine::GameObject> StarParticle;
    /// The stun overlay and its animator, on only while stunned.
    engine::Ref<engine::SpriteRenderer> StunEffect;
    engine::Ref<engine::Animator> StunAnimator;

    // ---- state, in the order the fish keeps it -----------------------------------------------
    /// The picture of spriteFish when the fish woke; restored whenever it is recycled.
    const engine::Sprite* originalSprite = nullptr;
    float Health = 50;
    int goldReward = 1;
    /// A bait may lure this fish right now.
    bool canBeBaited = false;
    /// The straight exit swim, while it runs.
    engine::Tween tweenMove;
    /// Caught; every further contact is ignored.
    bool isDead = false;
    /// The fish kind, 0 to 13.
    int id = 0;
    /// False while a path is followed, true when it ended.
    bool isDone = false;
    /// The kind's shock flag; kept, not consulted (every fish can be stunned).
    bool isShocked = true;
    /// A bomb kills this fish.
    bool isBomb = true;
    engine::Vector3 baitPosition;
    /// Offset of the circling centre from the bait or crest marker.
    float offSetX = 0;
    float offSetY = 0;
    /// A bait is out for this fish.
    bool isBaitAppear = false;
    /// The spawn path / the bait path is being followed.
    bool fishMoveFixed = false;
    bool fishMoveManual = false;
    /// Centre of the circle a hunter-crest fish swims around.
    engine::Vector3 HunterCrestPosition;
    /// On the bait path (for inspection).
    bool isMovingManual = false;
    /// End of the bait path (for inspection).
    engine::Vector3 destination;
    /// Axis of the bait circling, (0, 0, +1) or (0, 0, -1).
    engine::Vector3 randomVector{0, 0, 1};

    // ---- operations --------------------------------------------------------------------------
    /// Configures the fish for a new life (the pool, on every spawn). Kinds 9 and 12 get the
    /// animator flag "isBonus"; the relic sparkle follows the Mystic Lure level.
    void SetUpFish(int hp, int Gold, bool isBaited, int id, float speed, bool _isdead, bool _isBomb, bool _isShocked,
                   bool _isHunter, engine::Vector3 MysticPosition);
    /// Starts the spawn path: a quadratic Bezier curve from wps[0] through the control point
    /// wps[1] to wps[2], at FishSpeed of the path per second; the fish goes inactive at its end.
    void PlayOnMoveFishFixed(const std::array<engine::Vector3, 3>& wps);
    /// Starts the bait path from `startPos` to `endPos`, bent towards the field's centre, three
    /// times as fast as the spawn path; then circles while the bait is out, or swims out.
    void PlayOnMoveFishManual(engine::Vector3 startPos, engine::Vector3 endPos);
    /// Circles HunterCrestPosition until ReleaseTheFish, then swims out.
    void PlayHunterCrestBonus();
    /// The catch roll of a bullet hit: dies with chance damage / (Health + damage).
    void OnLoseHealth(float damage);
    /// The catch: counts it and plays the death, whose end pays out.
    void OnDie();
    /// Pay-out of an ordinary kind (the end of its death clip): gold, reports, flight.
    void OnGetReward();
    /// Pay-out of the shark and the mermaid: their bonus round instead of gold.
    void OnBonus();
    /// Restores the original picture and deactivates the fish.
    void OnReset();
    /// Starts a stun of kStunSeconds.
    void OnStunEffect();
    /// Ends the stun.
    void EndStunEffect();
    void SetIsBaiting(bool flag) { isBaiting = flag; }
    /// Lets a circling fish go (it swims out).
    void ReleaseTheFish() { isBaiting = false; }
    /// Sets both isBaiting and isBaitAppear.
    void OnEnableBait(bool isEnabled) {
        isBaiting = isEnabled;
        isBaitAppear = isEnabled;
    }
    /// The death clip ended: OnBonus for kinds 9 and 12, OnGetReward for the ordinary kinds;
    /// the marlin's death belongs to SwordFishController.
    void OnDeathClipEnd();

    /// Catch chance of one hit, in percent: damage / (health + damage) x 100, in single precision.
    static float CatchChance(float health, float damage);
    /// One catch roll: a float drawn from [0, 100] is at most CatchChance(health, damage).
    static bool RollCatch(float health, float damage, engine::Random& random);

    // ---- engine hooks ------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Once per frame: circling (bait or hunter crest), then the path or the wait for release.
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    friend class FishPool;

    /// One step along the current curve; nothing while stunned or paused.
    void StepPath();
    void FinishSpawnPath();
    void FinishBaitPath();
    /// Circles (isBaiting) from the next frame on until released, then swims out.
    void StartWaitForRelease();
    /// Ends the path or the wait (what stopping the fish's routines does).
    void StopMotion();
    /// A bait touched the fish: lure it to baitPosition.
    void BaitEffect();
    void StartExitSwim();
    /// Turns the fish to face the step from `from` to `to` (not while the game is paused).
    void FaceStep(engine::Vector3 from, engine::Vector3 to);
    static float FacingAngle(engine::Vector3 from, engine::Vector3 to);
    void SetSortingOrder(int order);
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    /// The player record, or null while none is registered.
    GameData* Record();
    /// Whether catches pay gold now (the tutorial gate); true without a record.
    bool GoldFlows();

    GameData* _gameData = nullptr;
    /// The pool that owns this fish and its slot there; set when the pool adopts it.
    engine::Ref<FishPool> m_fishPool;
    int m_poolSlot = -1;
    /// Counted among the pool's active fish.
    bool m_countedActive = false;
    /// Where the exit swim was last frame, for its facing.
    engine::Vector3 m_exitSwimLast;
    /// The frame the wait for release began in; it first looks at the next one.
    long long m_waitFrame = 0;
};

}  // namespace reef
