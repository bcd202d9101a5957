#pragma once
// The one spawner of the game scene. It picks the next fish kind by weight (the weights of the
// player's level), launches fish in swarms from one edge of the field to another, keeps the
// number of active fish near the target of the current wave's stage, ends a wave when the field
// is empty, runs the wave change (with an optional interstitial), counts waves, re-uses fish
// objects and releases the fish of the hunter-crest bonus.
//
// Stage cycle of a wave: Normal -> (High ->) WaitingForSwapping -> Swapping -> Normal. A normal
// wave is 0.9 x STAGE_DURATION in Normal and the rest in High, then waits for the field to
// empty; the tutorial wave (step 8) is STAGE_TUTORIAL_DURATION of Normal and skips High; before
// step 8 the stage never advances. The step is the effective one of progression/TutorialGate.h:
// a finished or switched-off tutorial counts as past its end.
//
// Fish objects are made from the templates "Prefabs/Fish/<kind>" under FishPanel the first time
// a kind needs one more, and never destroyed by the pool; a fish that goes inactive is free for
// the next fish of its kind. The pool keeps count of its active fish and of its free fish per
// kind as they change, so neither the per-frame top-up nor a spawn walks the whole pool.
//
// The pool registers itself in the ServiceManager when it wakes and leaves when destroyed. It
// starts once the player record and the configuration are registered (at Start, or at the first
// Update after they are). Collaborators are reached through Links() (fish/FishLinks.h).
// Main-thread only.

#include "data/Levels.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace reef {

class FirebaseRemoteConfigManager;
class FishController;
class GameData;

class FishPool : public engine::Component {
public:
    static constexpr int kKindCount = 14;
    // Bounds on what the tables may ask of the field, so that one frame's top-up always ends:
    // the base population, the fish of one swarm, and the fish on the field at once.
    static constexpr int kMaxPopulation = 100;
    static constexpr int kMaxSwarmSize = 30;
    static constexpr int kMaxFieldFish = 300;

    enum class LevelStage { Normal = 0, High = 1, WaitingForSwapping = 2, Swapping = 3 };

    /// The template of fish kind `kind`: "Prefabs/Fish/<kind>".
    static std::string FishTemplatePath(int kind);

    /// Hunter-crest markers the bonus fish circle; indexes from here on wrap to the start.
    static constexpr int kHunterMarkerCount = 22;
    /// Extra seconds of the wave change after the background wipe.
    static constexpr float kStageChangeExtra = 1.0f;
    /// Share of STAGE_DURATION spent in Normal before High.
    static constexpr float kNormalShare = 0.9f;
    /// Swarm distance check: draws made before the last one is taken whatever its length.
    static constexpr int kSwarmDistanceRejections = 5;
    /// Path speed s is drawn as an integer; FishSpeed is s / kSpeedDivisor of the path per second.
    static constexpr float kSpeedDivisor = 120.0f;
    /// New fish take the sorting orders 0, 1, 2, ... in the order made, so a newer fish draws over
    /// an older one; orders stop rising here, where equal orders keep that rule by creation
    /// order, so the fish stay under the nets, the effects and the heads-up display.
    static constexpr int kMaxFishSortingOrder = 30;
    /// The placement of the wave-change interstitial.
    static constexpr const char* kInterstitialPlacement = "scene_game";

    // ---- per-kind tables, fixed ---------------------------------------------------------------
    std::array<int, kKindCount> maxSpeed{20, 20, 11, 11, 12, 20, 25, 16, 16, 16, 16, 16, 16, 23};
    std::array<int, kKindCount> minSpeed{13, 13, 15, 13, 14, 13, 14, 13, 13, 13, 13, 13, 13, 21};
    std::array<int, kKindCount> minLength{4, 4, 9, 9, 12, 4, 4, 9, 9, 12, 7, 7, 8, 8};
    std::array<float, kKindCount> maxDistance{2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0};
    std::array<const char*, 4> sides{"Left", "Right", "Top", "Bottom"};
    /// Base weights of the relic bonus kinds 9, 12 and 13.
    std::array<int, 3> defaultWeightExp{2, 1, 10};

    // ---- per-kind tables, replaced from the configuration at start ---------------------------
    std::vector<int> goldEachFish{7, 10, 20, 40, 100, 4, 1, 60, 15, 0, 30, 50, 0, 0};
    std::vector<int> healthPoint{80, 120, 200, 360, 800, 30, 10, 520, 160, 1200, 280, 440, 2000, 2000};
    std::vector<int> weight{120, 80, 30, 10, 3, 160, 200, 5, 40, 2, 20, 7, 1, 200};
    std::vector<int> maxCount{4, 4, 1, 1, 1, 5, 5, 1, 1, 1, 1, 1, 1, 1};
    /// Kept, not used for spawning.
    std::vector<int> minCount{3, 3, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1, 1, 1};
    std::vector<bool> canBeBaited{true,  true,  true,  true,  false, true,  true,
                                  false, false, false, false, false, false, false};
    std::vector<bool> isBomb{true, true, true, true, true, true, true, true, true, true, true, true, true, false};
    std::vector<bool> isShocked = std::vector<bool>(kKindCount, true);
    /// Extra fish in the Normal stage by Hunter Crest level (the expedition's hunter_bonus).
    std::vector<int> bonus_expedition_array{0, 10, 15, 30};
    /// Weight factor of the relic kinds by Mystic Lure level (the expedition's mystic_bonus).
    std::vector<int> bonus_weight_expedition{0, 1, 2, 4};

    // ---- other state, in the order the pool keeps it -----------------------------------------
    /// Base number of fish on the field (the fish table's population).
    int population = 0;
    /// Markers at the field's top-left, top-right, bottom-left and bottom-right corners.
    std::vector<engine::Ref<engine::GameObject>> VectorObject;
    engine::Vector3 TopLeft, TopRight, BottomLeft, BottomRight;
    float trueWidth = 18;
    float trueHeight = 10;
    int totalWeight = 0;
    /// Every fish object made, hunter-crest fish included, and their controllers (same order).
    std::vector<engine::Ref<engine::GameObject>> fishPools;
    std::vector<engine::Ref<FishController>> fishControllers;
    LevelStage _stage = LevelStage::Normal;
    /// Seconds of game time in the current stage cycle.
    float elapsedTime = 0;
    /// Template path per kind (FishTemplatePath by default).
    std::vector<std::string> FishTemplates;
    /// Parent of new fish.
    engine::Ref<engine::GameObject> FishPanel;
    /// Sorting order of the next new fish.
    int startingOrder = 0;
    /// Wave changes completed in this scene.
    int waveCount = 0;
    /// The hunter crest, where its bonus fish appear, and its position.
    engine::Ref<engine::GameObject> HunterCrest;
    engine::Vector3 hunterPos;
    /// Centres of the circles of the hunter-crest fish (kHunterMarkerCount of them).
    std::vector<engine::Ref<engine::GameObject>> PositionObjects;
    /// The level table's entries.
    std::vector<Levels> levelConfig;
    /// The Mystic Lure weights have been applied in this pool's life.
    bool isBonusSet = false;
    /// The fish of the current hunter-crest bonus.
    std::vector<engine::Ref<FishController>> BonusFish;
    /// Extra fish in the Normal stage (Hunter Crest).
    int expedition_bonus = 0;
    /// Set at start, cleared when the stage begins (the start-of-scene check, the crest
    /// sequence); spawning does not consult it.
    bool isPause = true;

    // ---- operations --------------------------------------------------------------------------
    /// Takes the spawn tables of `level` (levels above 20 share the last entry); applies the
    /// Mystic Lure weights the first time in this pool's life they are due.
    void SetNewLevel(int level);
    /// Launches the hunter-crest bonus fish at the crest; each circles its marker until
    /// ReleaseTheFish.
    void AddHunterCrestFish();
    /// Lets the hunter-crest bonus fish swim out.
    void ReleaseTheFish();
    /// expedition_bonus = bonus_expedition_array[index] (after a Hunter Crest upgrade).
    void SetBonusExpedition(int index);
    /// The bait item ended: every fish stops circling and forgets the bait.
    void EndBaitItem();
    int GetWaveCount() const { return waveCount; }
    /// Active fish among those the pool made.
    int getPoolSize() const { return m_activeCount; }
    /// The first inactive fish object of kind `index` in the order made, or null.
    engine::GameObject* GetPooledObject(int index);
    void SetPause(bool flag) { isPause = flag; }
    LevelStage GetStage() const { return _stage; }
    /// True once the pool has read its tables (see the top of this file).
    bool IsStarted() const { return m_started; }

    /// Launches one swarm of a kind chosen by weight; returns the fish launched.
    int addSwarm();
    /// The swarm launch: one swarm of `kind` drawn by PlanSwarm and set off; returns the fish launched.
    int GetPosition(int kind);
    /// A kind drawn by weight (see WeightedChoice) from the current table, or -1 when none can be.
    int ChooseKind();
    /// Applies the Mystic Lure weights of level `index` to the table in use.
    void SetNewWeight(int index);

    /// The weighted draw: r from 1 to totalWeight - 1, then the first kind k with r <= weight[k]
    /// after subtracting the weights before it. The top value is never drawn, so the last kind
    /// with a weight has one chance less than its weight. -1 when no kind is reached.
    static int WeightedChoice(const std::vector<int>& weight, int totalWeight, engine::Random& random);

    /// One swarm's draws, before any fish is launched.
    struct SwarmPlan {
        int kind = 0;
        /// Start and end sides, indexes into `sides`.
        int startSide = 0;
        int endSide = 0;
        /// The shared start point and the swarm's end point before each fish's spread.
        engine::Vector3 start;
        engine::Vector3 end;
        /// Point draws made (1 to kSwarmDistanceRejections + 1).
        int draws = 0;
        struct Fish {
            std::array<engine::Vector3, 3> path;
            /// The integer speed drawn; FishSpeed = speed / kSpeedDivisor.
            int speed = 0;
        };
        std::vector<Fish> fish;
    };
    /// Draws one swarm of `kind` in the order a launch draws it (sides, points until long
    /// enough, then per fish its control point, its end spread and its speed).
    SwarmPlan PlanSwarm(int kind, engine::Random& random) const;
    /// An integer speed between the kind's two bounds, lower one included, upper one excluded;
    /// reversed bounds (kinds 2 to 4) are taken in their numeric order.
    int DrawSpeed(int kind, engine::Random& random) const;

    // ---- engine hooks ------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    /// The stage machine, once per frame on game time.
    void Update() override;
    void OnDestroy() override;

private:
    friend class FishController;

    /// Reads the tables once the record and the configuration are registered; true when done.
    bool TryStart();
    void Init();
    /// Tops the field up to `target` fish with whole swarms (may overshoot).
    void TopUp(int target);
    void StartWaveChange();
    void OnStageChangeTimer();
    void OnFinishChangeStage();
    /// The slot of the first inactive fish of `kind`, or -1.
    int FreeSlot(int kind);
    /// A fish of `kind` set up and active: a free one, or a new one from the template.
    FishController* TakeFish(int kind);
    FishController* CreateFish(int kind);
    void SetHunterBonusPosition(int kind, engine::Vector3 pos);
    engine::Vector3 HunterMarker(int index) const;
    int FishMultiplier() const;
    int MysticLevel() const;
    int HunterLevel() const;
    bool ExpeditionEnabled() const;
    int TutorialStep() const;
    void RecountTotalWeight();

    // Kept up to date by the fish as they are enabled and disabled.
    void OnFishEnabled(int slot);
    void OnFishDisabled(int slot);

    GameData* _gameData = nullptr;
    FirebaseRemoteConfigManager* m_config = nullptr;
    bool m_started = false;
    bool m_registered = false;
    int m_activeCount = 0;
    /// Per kind, a min-heap of slots that went inactive; stale entries are dropped on lookup.
    std::array<std::vector<int>, kKindCount> m_freeSlots;
    /// Counts wave changes, so a late callback of an older one changes nothing.
    int m_waveChange = 0;
    bool m_waveChangeFinished = true;
    engine::Tween m_stageChangeTimer;
    bool m_warnedEmptySwarm = false;
};

}  // namespace reef
