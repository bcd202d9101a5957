/*
 * Keeps the field stocked with fish and runs the cycle of waves. Each frame Update works out how
 * many fish the current stage wants, and TopUp adds swarms towards that number. PlanSwarm draws a
 * swarm as plain data, and GetPosition turns the plan into pooled fish. OnFishEnabled and
 * OnFishDisabled keep the active count and the per-kind heaps of free slots that FreeSlot
 * searches. Once a wave's time is up the field drains, and StartWaveChange blocks play until a
 * timer, or an ad callback after it, opens the next wave. Update does nothing until TryStart has
 * found the game data and the configuration.
 */
#include "fish/FishPool.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "fish/FindService.h"
#include "fish/FishController.h"
#include "fish/FishLinks.h"
#include "progression/TutorialGate.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace reef {
namespace {

using engine::Vector3;

constexpr int kHunterCrestRelic = 0;
constexpr int kMysticLureRelic = 2;
// Levels 1 to 20 have an entry each; every higher level uses the 21st.
constexpr int kLastLevelEntry = 20;
// Tutorial steps the stage machine reads.
constexpr int kLastStepBeforeTutorialWave = 7;
constexpr int kTutorialWaveStep = 8;
// The relic bonus kinds and the kinds that give up weight to them, pairwise.
constexpr int kRelicKinds[3] = {FishController::kShark, FishController::kMermaid, FishController::kMarlin};
// Entry i here pays for entry i of kRelicKinds, so the two arrays must keep the same length and
// order.
constexpr int kDonorKinds[3] = {0, 1, 2};
// Extra fish of the stage targets: M x (P + 5) in Normal, M x (2P + 5) in High.
constexpr int kTargetExtra = 5;
// The control point of a spawn path is a whole point of the field: x in [-9, 8], y in [-4, 3].
constexpr int kControlMinX = -9;
constexpr int kControlMaxXExclusive = 9;
constexpr int kControlMinY = -4;
constexpr int kControlMaxYExclusive = 4;

// Copies a per-kind table from the configuration, or keeps the built-in one when the
// configuration's is too short to index every kind.
template <class T, class U>
void TakeTable(std::vector<T>& into, const std::vector<U>& from, const char* name) {
    // An empty table keeps the built-in one silently, as it only means nothing was configured; a
    // short one also logs a warning.
    if (from.size() < static_cast<size_t>(FishPool::kKindCount)) {
        if (!from.empty())
            engine::Log::Warning("fish pool: table '{}' has {} entries, {} needed; the built-in one is kept", name,
                                 from.size(), FishPool::kKindCount);
        return;
    }
    // Entries past kKindCount are dropped, so a table that was taken has exactly one entry per
    // kind.
    into.assign(from.begin(), from.begin() + FishPool::kKindCount);
}

void TakeFlags(std::vector<bool>& into, const std::vector<std::string>& from, const char* name) {
    TakeTable(into, FirebaseRemoteConfigManager::GetBoolArray(from), name);
}

/// `value` brought into [low, high], with a warning naming `name` when it was outside.
int Bounded(long long value, int low, int high, const char* name) {
    // The value comes in as long long, so the range test runs before anything is narrowed to int.
    if (value >= low && value <= high) return static_cast<int>(value);
    const int bounded = static_cast<int>(std::clamp<long long>(value, low, high));
    engine::Log::Warning("fish pool: '{}' is {}, outside {}..{}; {} is used", name, value, low, high, bounded);
    return bounded;
}

void BoundEntries(std::vector<int>& table, int high, const char* name) {
    for (int& entry : table)
        if (entry < 0 || entry > high) entry = Bounded(entry, 0, high, name);
}

/// `table[index]`, or 0 (logged) when the table has no such entry.
int Entry(const std::vector<int>& table, int index, const char* name) {
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    if (index >= 0 && static_cast<size_t>(index) < table.size()) return table[static_cast<size_t>(index)];
    engine::Log::Warning("fish pool: '{}' has no entry {}; 0 is used", name, index);
    return 0;
}

template <class F>
void Call(const F& hook) {
    // Calling an empty std::function throws std::bad_function_call, so an unset hook has to be
    // skipped here.
    if (hook) hook();
}
template <class F, class A>
void Call(const F& hook, A&& argument) {
    if (hook) hook(std::forward<A>(argument));
}

// std::greater makes this a min-heap: the front is the lowest slot. FreeSlot must pop with the
// same comparison, or the heap order breaks.
void PushSlot(std::vector<int>& heap, int slot) {
    heap.push_back(slot);
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

}  // namespace

std::string FishPool::FishTemplatePath(int kind) { return "Prefabs/Fish/" + std::to_string(kind); }

// ---- start ------------------------------------------------------------------------------------

void FishPool::Awake() {
    // Lets a level change in the game data reload this pool's weights and swarm sizes. It is set
    // in Awake, so SetNewLevel can run before TryStart has stored anything.
    GameData::Links().setNewLevel = [](FishPool& pool, int level) { pool.SetNewLevel(level); };
    // Has to be read before AddService, since it records whether a pool was already available;
    // OnDestroy removes the service only when none was.
    m_registered = !ServiceManager::ServiceAvailable<FishPool>();
    ServiceManager::AddService<FishPool>(this);
    // A list that is already filled is kept as it stands; otherwise entry k becomes the path for
    // kind k.
    if (FishTemplates.empty())
        for (int kind = 0; kind < kKindCount; ++kind) FishTemplates.push_back(FishTemplatePath(kind));
    if (engine::GameObject* crest = HunterCrest.Get()) hunterPos = crest->transform().position();
}

// A failed attempt is not an error: Update tries again each frame until both services are there.
void FishPool::Start() { m_started = TryStart(); }

void FishPool::OnDestroy() {
    if (m_registered) ServiceManager::RemoveService<FishPool>(this);
}

// Both lookups come before any other change, so a failed attempt leaves the stage, the field and
// the tables untouched and can be repeated. After them the order matters too: Init and HunterLevel
// read what was just stored.
bool FishPool::TryStart() {
    _gameData = FindService<GameData>();
    m_config = FindService<FirebaseRemoteConfigManager>();
    if (!_gameData || !m_config) return false;

    // The markers are used all together or not at all. Their order is top left, top right, bottom
    // left, bottom right.
    if (VectorObject.size() >= 4 && VectorObject[0] && VectorObject[1] && VectorObject[2] && VectorObject[3]) {
        TopLeft = VectorObject[0]->transform().position();
        TopRight = VectorObject[1]->transform().position();
        BottomLeft = VectorObject[2]->transform().position();
        BottomRight = VectorObject[3]->transform().position();
    } else {
        // The field is 18 x 10 around the origin (camera size 5).
        engine::Log::Warning("fish pool: the four corner markers are not set; the 18 x 10 field is assumed");
        TopLeft = {-9, 5, 0};
        TopRight = {9, 5, 0};
        BottomLeft = {-9, -5, 0};
        BottomRight = {9, -5, 0};
    }
    _stage = LevelStage::Normal;
    trueWidth = 18;
    trueHeight = 10;
    Init();
    startingOrder = 0;
    const ExpeditionConfig& expedition = m_config->configExpedition;
    // An empty configured list leaves the built-in bonuses in place. The entry for the hunter
    // level is then added to the fish target of the Normal stage.
    if (!expedition.hunter_bonus.empty()) bonus_expedition_array = expedition.hunter_bonus;
    expedition_bonus = Entry(bonus_expedition_array, HunterLevel(), "hunter_bonus");
    if (engine::GameObject* crest = HunterCrest.Get()) hunterPos = crest->transform().position();
    return true;
}

// Loads the tables in two layers. The general fish tables come first as a base, then SetNewLevel
// lays the current level's weights and counts over them. A level table that is too short therefore
// leaves the base values standing. SetNewLevel must stay last for this to work.
void FishPool::Init() {
    const Fishes& fish = m_config->configFish;
    TakeTable(goldEachFish, fish.goldEachFish, "goldEachFish");
    TakeTable(healthPoint, fish.healthPoint, "healthPoint");
    TakeTable(weight, fish.weight, "weight");
    levelConfig = m_config->configLevel.levels;
    if (!m_config->configExpedition.mystic_bonus.empty())
        bonus_weight_expedition = m_config->configExpedition.mystic_bonus;
    // Needed even though SetNewLevel recounts later, because totalWeight must match the weights as
    // soon as they are replaced.
    RecountTotalWeight();
    if (MysticLevel() > 0 && ExpeditionEnabled()) SetNewWeight(MysticLevel());
    TakeTable(maxCount, fish.maxCount, "maxCount");
    BoundEntries(maxCount, kMaxSwarmSize, "maxCount");
    TakeTable(minCount, fish.minCount, "minCount");
    population = Bounded(fish.population, 0, kMaxPopulation, "population");
    TakeFlags(canBeBaited, fish.canBeBaited, "canBeBaited");
    TakeFlags(isBomb, fish.isBomb, "isBomb");
    TakeFlags(isShocked, fish.isShocked, "isShocked");
    // What the scene controller's UpdateNewConfigLevel does: the record's level.
    SetNewLevel(_gameData->GetLevelStage());
}

// ---- weights ----------------------------------------------------------------------------------

void FishPool::SetNewLevel(int level) {
    // Without level entries the tables already loaded stay in use, and only their total is brought
    // up to date.
    if (levelConfig.empty()) {
        RecountTotalWeight();
        return;
    }
    // Level 1 reads index 0, level 20 reads index 19, and level 21 or above reads index 20.
    int index = level <= kLastLevelEntry ? level - 1 : kLastLevelEntry;
    // Covers levels below 1 and lists shorter than 21 entries. With 10 entries, level 15 gives
    // index 14, which is brought down to 9.
    index = std::clamp(index, 0, static_cast<int>(levelConfig.size()) - 1);
    const Levels& entry = levelConfig[static_cast<size_t>(index)];
    TakeTable(weight, entry.weight, "levels.weight");
    if (MysticLevel() > 0 && ExpeditionEnabled() && !isBonusSet) SetNewWeight(MysticLevel());
    // WeightedChoice draws against totalWeight, so the total has to follow every change to the
    // weights.
    RecountTotalWeight();
    TakeTable(maxCount, entry.maxCount, "levels.maxCount");
    BoundEntries(maxCount, kMaxSwarmSize, "levels.maxCount");
    TakeTable(minCount, entry.minCount, "levels.minCount");
}

// Moves weight from the donor kinds to the relic kinds. With a default of 10 and a bonus m of 2,
// the relic kind is set to 30 and its donor loses 20, so the total is unchanged if the relic kind
// stood at 10. The relic weight is assigned but the donor weight is subtracted, so a second call
// on the same table takes from the donors again.
void FishPool::SetNewWeight(int index) {
    isBonusSet = true;
    int m = Entry(bonus_weight_expedition, index, "mystic_bonus");
    for (int i = 0; i < 3; ++i) {
        int d = defaultWeightExp[static_cast<size_t>(i)];
        weight[static_cast<size_t>(kRelicKinds[i])] = d * (m + 1);
        weight[static_cast<size_t>(kDonorKinds[i])] -= d * m;
    }
    RecountTotalWeight();
}

void FishPool::RecountTotalWeight() { totalWeight = std::accumulate(weight.begin(), weight.end(), 0); }

// Walks the kinds, taking each weight off the draw until the rest fits. With weights 3, 0, 2 a
// draw of 4 leaves 1 after kind 0, passes kind 1 and lands on kind 2. A kind of weight 0 cannot be
// picked, as the rest is at least 1 when it gets there. The result is -1 when no kind fits, and
// callers must check for it.
int FishPool::WeightedChoice(const std::vector<int>& weight, int totalWeight, engine::Random& random) {
    int r = random.Range(1, totalWeight);
    for (size_t k = 0; k < weight.size(); ++k) {
        if (r <= weight[k]) return static_cast<int>(k);
        r -= weight[k];
    }
    return -1;
}

int FishPool::ChooseKind() { return WeightedChoice(weight, totalWeight, engine::Random::Shared()); }

// ---- swarms -----------------------------------------------------------------------------------

int FishPool::DrawSpeed(int kind, engine::Random& random) const {
    // The two bounds are put in order first, so a kind whose minimum and maximum are swapped still
    // draws from a proper range.
    int a = minSpeed[static_cast<size_t>(kind)];
    int b = maxSpeed[static_cast<size_t>(kind)];
    return random.Range(std::min(a, b), std::max(a, b));
}

// Plans a swarm without creating or changing any fish. Every random number comes from the
// generator passed in, so the same sequence gives the same plan; adding or moving a draw changes
// everything planned after it. The start and end sides are drawn separately and may be the same.
FishPool::SwarmPlan FishPool::PlanSwarm(int kind, engine::Random& random) const {
    SwarmPlan plan;
    plan.kind = kind;
    plan.startSide = random.Range(0, static_cast<int>(sides.size()));
    plan.endSide = random.Range(0, static_cast<int>(sides.size()));

    // A point beyond one edge; starts and ends lie at slightly different distances out.
    auto sidePoint = [&](int side, bool isStart) -> Vector3 {
        switch (side) {
            case 0:
                // With the left edge at -9 and a height of 10, a start lies at x -11.5, an end at
                // x -12.5, and y falls between -3 and 7.
                return {TopLeft.x - (isStart ? 2.5f : 3.5f), random.Range(1.0f, trueHeight + 1) - 4, 0};
            case 1:
                return {TopRight.x + (isStart ? 2.5f : 3.5f),
                        random.Range(1.0f, trueHeight + 1) - (isStart ? 4.0f : 3.0f), 0};
            case 2:
                return {random.Range(1.0f, trueWidth + 1) - 9, TopRight.y + (isStart ? 2.0f : 2.5f), 0};
            default:
                return {random.Range(1.0f, trueWidth + 1) - 9, BottomRight.y - (isStart ? 1.0f : 2.5f), 0};
        }
    };
    const float minimum = static_cast<float>(minLength[static_cast<size_t>(kind)]);
    // Redraws both points, on the same two sides, until they are far enough apart. The draw limit
    // ends the loop when the sides cannot give that distance: with a limit of 3 rejections, the
    // fourth pair is taken whatever its length.
    for (plan.draws = 1;; ++plan.draws) {
        plan.start = sidePoint(plan.startSide, true);
        plan.end = sidePoint(plan.endSide, false);
        if (Vector3::Distance(plan.start, plan.end) >= minimum || plan.draws > kSwarmDistanceRejections) break;
    }

    const float spread = maxDistance[static_cast<size_t>(kind)];
    // Clamped at the point of use as well, because a negative count would become an enormous size
    // in the reserve below.
    int count = std::clamp(Entry(maxCount, kind, "maxCount"), 0, kMaxSwarmSize);
    plan.fish.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        SwarmPlan::Fish fish;
        int i = random.Range(kControlMinX, kControlMaxXExclusive);
        int j = random.Range(kControlMinY, kControlMaxYExclusive);
        float ex = random.Range(-spread, spread);
        float ey = random.Range(-spread, spread);
        // The fish of a swarm share one start, but each has its own control point and its own end,
        // shifted by up to the spread on both axes. That fans the swarm out as it swims.
        fish.path = {plan.start, Vector3{static_cast<float>(i), static_cast<float>(j), 0},
                     Vector3{plan.end.x + ex, plan.end.y + ey, 0}};
        fish.speed = DrawSpeed(kind, random);
        plan.fish.push_back(fish);
    }
    return plan;
}

// Returns how many fish were launched. TopUp reads 0 as a sign to stop for this frame, so a failed
// choice of kind must give 0 too.
int FishPool::addSwarm() {
    int kind = ChooseKind();
    return kind < 0 ? 0 : GetPosition(kind);
}

// Carries out a plan from PlanSwarm. The kind is checked first because it indexes every per-kind
// table below without a further test.
int FishPool::GetPosition(int kind) {
    if (kind < 0 || kind >= kKindCount) return 0;
    SwarmPlan plan = PlanSwarm(kind, engine::Random::Shared());
    const size_t k = static_cast<size_t>(kind);
    int launched = 0;
    for (const SwarmPlan::Fish& planned : plan.fish) {
        FishController* fish = TakeFish(kind);
        // If one fish cannot be made, the rest of the swarm is given up; those already launched
        // keep swimming and are counted in the result.
        if (!fish) break;
        // Set up before it is sent along its path. A pooled fish may still hold values from its
        // last use, so all of them are passed again.
        fish->SetUpFish(healthPoint[k], goldEachFish[k], canBeBaited[k], kind,
                        static_cast<float>(planned.speed) / kSpeedDivisor, false, isBomb[k], isShocked[k], false, {});
        fish->PlayOnMoveFishFixed(planned.path);
        ++launched;
    }
    return launched;
}

// The size is checked between swarms, not between fish, so the last swarm can overshoot. With a
// target of 30, 28 fish on the field and a swarm of 6, it ends at 34.
void FishPool::TopUp(int target) {
    target = std::min(target, kMaxFieldFish);
    // Every swarm adds at least one fish, so this many swarms reach any target; a field that
    // still falls short loses fish as fast as it gains them, and waits for the next frame.
    int swarms = target - getPoolSize();
    while (getPoolSize() < target && swarms-- > 0) {
        if (addSwarm() > 0) continue;
        if (!m_warnedEmptySwarm) {
            engine::Log::Warning("fish pool: a swarm launched no fish (weights {} in all); the field is not topped up",
                                 totalWeight);
            // Logged once per pool; otherwise an unusable weight table would fill the log every
            // frame.
            m_warnedEmptySwarm = true;
        }
        return;
    }
}

// ---- the pool of objects ----------------------------------------------------------------------

int FishPool::FreeSlot(int kind) {
    // Finds the lowest free slot of a kind. The slot returned stays in the heap: once its object
    // is switched on, the entry is out of date and a later search throws it away. Callers must
    // therefore activate the object, or the next search returns the same one.
    if (kind < 0 || kind >= kKindCount) return -1;
    std::vector<int>& heap = m_freeSlots[static_cast<size_t>(kind)];
    // Fish re-used since they went inactive stay in the heap until they reach its top.
    while (!heap.empty()) {
        size_t slot = static_cast<size_t>(heap.front());
        engine::GameObject* object = fishPools[slot].Get();
        FishController* fish = fishControllers[slot].Get();
        // A slot counts as free only if its object and fish still exist, the object is switched
        // off, and the fish still has this kind. Any other entry at the top is popped.
        if (object && fish && !object->activeSelf() && fish->id == kind) return static_cast<int>(slot);
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        heap.pop_back();
    }
    return -1;
}

// Only looks the object up. It stays inactive, so two calls in a row can give the same object.
engine::GameObject* FishPool::GetPooledObject(int index) {
    int slot = FreeSlot(index);
    return slot < 0 ? nullptr : fishPools[static_cast<size_t>(slot)].Get();
}

// Re-uses a free fish when there is one and creates one otherwise. The result is null only if that
// creation fails or the slot's fish is gone, so callers test it.
FishController* FishPool::TakeFish(int kind) {
    int slot = FreeSlot(kind);
    if (slot < 0) return CreateFish(kind);
    fishPools[static_cast<size_t>(slot)]->SetActive(true);
    return fishControllers[static_cast<size_t>(slot)].Get();
}

FishController* FishPool::CreateFish(int kind) {
    // FishTemplates needs an entry for every kind in use: at() throws std::out_of_range for a
    // missing one.
    const std::string& path = FishTemplates.at(static_cast<size_t>(kind));
    if (!engine::Engine::HasTemplate(path)) {
        engine::Log::Error("fish pool: no template '{}'; no fish of kind {} is made", path, kind);
        return nullptr;
    }
    engine::GameObject* panel = FishPanel.Get();
    engine::GameObject* object = engine::Engine::Current().Instantiate(path, panel ? &panel->transform() : nullptr);
    FishController* fish = object ? object->GetComponent<FishController>() : nullptr;
    // An object without the component never enters the pool's arrays, so it takes no slot and adds
    // nothing to the active count.
    if (!fish) {
        engine::Log::Error("fish pool: template '{}' has no FishController; its object is left inactive", path);
        if (object) object->SetActive(false);
        return nullptr;
    }
    object->SetActive(true);
    // Each new fish is drawn one layer above the one before, up to a ceiling. The marlin keeps the
    // order its template gives it.
    if (kind != FishController::kMarlin)
        if (engine::SpriteRenderer* sprite = fish->spriteFish.Get())
            sprite->SetSortingOrder(std::min(startingOrder, kMaxFishSortingOrder));
    ++startingOrder;

    // The slot is the index the fish is about to get. fishPools and fishControllers must grow
    // together, as one slot number reads both.
    const int slot = static_cast<int>(fishPools.size());
    fishPools.emplace_back(object);
    fishControllers.emplace_back(fish);
    fish->m_fishPool = this;
    fish->m_poolSlot = slot;
    // It woke (and was enabled) before it belonged to the pool.
    if (object->activeInHierarchy() && !fish->m_countedActive) {
        // The mark on the fish goes with the count, so the same activation is not added twice.
        fish->m_countedActive = true;
        ++m_activeCount;
    }
    return fish;
}

void FishPool::OnFishEnabled(int) { ++m_activeCount; }

void FishPool::OnFishDisabled(int slot) {
    // The count drops before the kind is checked, so a fish without a valid kind still leaves the
    // field. Otherwise the field would never reach zero and the wave could not change.
    --m_activeCount;
    FishController* fish = fishControllers[static_cast<size_t>(slot)].Get();
    if (!fish || fish->id < 0 || fish->id >= kKindCount) return;
    std::vector<int>& heap = m_freeSlots[static_cast<size_t>(fish->id)];
    PushSlot(heap, slot);
    // A fish re-used before the heap reached it leaves a stale entry; keep them bounded.
    if (heap.size() > 2 * fishPools.size() + 16) {
        // Rebuilds the heap from the slots that are really free. With 100 slots this happens above
        // 216 entries, so the full scan is rare; the extra 16 spares a very small pool from
        // frequent rebuilds.
        heap.clear();
        for (size_t i = 0; i < fishPools.size(); ++i) {
            engine::GameObject* object = fishPools[i].Get();
            FishController* other = fishControllers[i].Get();
            if (object && other && !object->activeSelf() && other->id == fish->id) PushSlot(heap, static_cast<int>(i));
        }
    }
}

// ---- the stage machine ------------------------------------------------------------------------

void FishPool::Update() {
    if (!m_started && !(m_started = TryStart())) return;
    elapsedTime += engine::Time::deltaTime();
    // In 64 bits and bounded: no multiplier or bonus can wrap the target.
    const long long m = FishMultiplier();
    const long long p = std::clamp(population, 0, kMaxPopulation);
    // Keeps every stage target between 0 and kMaxFieldFish before it is narrowed to int.
    auto field = [](long long want) { return static_cast<int>(std::clamp<long long>(want, 0, kMaxFieldFish)); };
    switch (_stage) {
        case LevelStage::Normal: {
            const int step = TutorialStep();
            // With a multiplier of 2, a population of 20 and a bonus of 3, the target is 3 + 2 x
            // 25 = 53. The High stage, which leaves the bonus out, then wants 2 x 45 = 90.
            const int target = field(expedition_bonus + m * (p + kTargetExtra));
            if (step <= kLastStepBeforeTutorialWave) {
                // Holds the clock at zero during the early steps, so the tutorial wave gets its
                // full duration when it begins.
                elapsedTime = 0;
                TopUp(target);
            } else if (step == kTutorialWaveStep) {
                // The tutorial wave has its own length and goes straight to waiting, without a
                // High stage.
                if (elapsedTime < GameVariables::STAGE_TUTORIAL_DURATION) TopUp(target);
                else _stage = LevelStage::WaitingForSwapping;
            } else {
                // The clock is not reset on the way into High. With a share of 0.6 and a stage of
                // 100 seconds, Normal ends at 60 and High runs from 60 to 100.
                if (elapsedTime < kNormalShare * GameVariables::STAGE_DURATION) TopUp(target);
                else _stage = LevelStage::High;
            }
            break;
        }
        case LevelStage::High:
            if (elapsedTime < GameVariables::STAGE_DURATION) TopUp(field(m * (2 * p + kTargetExtra)));
            else _stage = LevelStage::WaitingForSwapping;
            break;
        case LevelStage::WaitingForSwapping:
            // Nothing is topped up in this stage, so the field empties as fish leave or are
            // caught, and the wave changes once none is left.
            if (getPoolSize() == 0) StartWaveChange();
            break;
        case LevelStage::Swapping:
            break;
    }
}

void FishPool::StartWaveChange() {
    const FishLinks& links = Links();
    Call(links.stopCountDown);
    Call(links.disableAllButton, true);
    Call(links.setGunDisabled, true);
    // Leaving the waiting stage keeps Update from starting a second change while the field is
    // still empty.
    _stage = LevelStage::Swapping;
    Call(links.onChangeStage);
    // Each change gets a number, and its finished flag starts out false. An ad callback compares
    // both to tell whether it still belongs to the current change.
    ++m_waveChange;
    m_waveChangeFinished = false;
    m_stageChangeTimer =
        engine::Tweens::DelayedCall(GameVariables::STAGE_CHANGE_DURATION + kStageChangeExtra, [this] {
            m_stageChangeTimer.Reset();
            OnStageChangeTimer();
        })
            .SetUpdate(true)
            .SetTarget(&gameObject());
}

// Ends the wave change, either directly or through an ad. While an ad is open the stage stays at
// Swapping with buttons and cannon blocked, and OnFinishChangeStage releases them. That path has
// no tutorial step, as an ad requires a finished tutorial.
void FishPool::OnStageChangeTimer() {
    const FishLinks& links = Links();
    const bool showAd = _gameData && m_config && !_gameData->isNoAd && !_gameData->isHaveVip &&
                        m_config->configAd.interstitial_change_stage != 0 && _gameData->isDoneTutorial;
    if (showAd) {
        // The ad calls back once, closed or failed; a second call, or one that arrives after a
        // later wave change began, changes nothing.
        const int change = m_waveChange;
        // The pool may be destroyed while the ad is open, so the callback holds a Ref and asks
        // whether it is still live instead of keeping a bare pointer.
        engine::Ref<FishPool> self(this);
        auto finish = [self, change] {
            FishPool* pool = self.Live();
            if (pool && pool->m_waveChange == change && !pool->m_waveChangeFinished) pool->OnFinishChangeStage();
        };
        // Closed and failed lead to the same callback, so an ad that cannot be shown does not hold
        // up the game.
        if (links.showInterstitial) links.showInterstitial(kInterstitialPlacement, finish, finish);
        else finish();
        return;
    }
    m_waveChangeFinished = true;
    _stage = LevelStage::Normal;
    const bool waveGift = m_config && m_config->configWave.gift_enabled == 1;
    if (TutorialStep() == kTutorialWaveStep) {
        Call(links.popupCoin);
        waveCount -= 1;  // the tutorial wave does not count
    } else if (waveGift) {
        Call(links.onWaveUI);
    }
    Call(links.startCountDown);
    // Normal measures its time from zero, so the clock must restart with the stage or the new wave
    // would be cut short.
    elapsedTime = 0;
    waveCount += 1;
    Call(links.disableAllButton, false);
    Call(links.setGunDisabled, false);
}

void FishPool::OnFinishChangeStage() {
    const FishLinks& links = Links();
    // Set before any hook runs, so a second ad callback finds the change finished and does
    // nothing.
    m_waveChangeFinished = true;
    Call(links.startCountDown);
    _stage = LevelStage::Normal;
    elapsedTime = 0;
    waveCount += 1;
    if (m_config && m_config->configWave.gift_enabled == 1) Call(links.onWaveUI);
    Call(links.disableAllButton, false);
    Call(links.setGunDisabled, false);
}

// ---- hunter crest and items -------------------------------------------------------------------

void FishPool::AddHunterCrestFish() {
    const int n = Entry(bonus_expedition_array, HunterLevel(), "hunter_bonus");
    const int mystic = MysticLevel();
    // The list holds only the latest group, which is the one ReleaseTheFish lets go.
    BonusFish.clear();
    const int special = (mystic == 1 || mystic == 2) ? 1 : (mystic == 3 ? 2 : 0);
    for (int i = 0; i < special; ++i)
        SetHunterBonusPosition(kRelicKinds[engine::Random::Shared().Range(0, 3)], HunterMarker(i));
    const int end = (mystic >= 1 && mystic <= 3) ? n - 1 : n;
    // Starts after the relic fish, so the ordinary ones take the markers that follow and no marker
    // index is used twice.
    for (int i = special; i < end; ++i) {
        int kind = ChooseKind();
        if (kind >= 0) SetHunterBonusPosition(kind, HunterMarker(i));
    }
    // Runs once the whole group is in place, so that all its fish start together. A fish that
    // could not be made is simply not in the list.
    for (const engine::Ref<FishController>& fish : BonusFish)
        if (FishController* f = fish.Get()) f->PlayHunterCrestBonus();
}

// The marker position goes into the fish's setup, while the fish itself is put at hunterPos.
void FishPool::SetHunterBonusPosition(int kind, engine::Vector3 pos) {
    FishController* fish = TakeFish(kind);
    if (!fish) return;
    const size_t k = static_cast<size_t>(kind);
    int speed = DrawSpeed(kind, engine::Random::Shared());
    fish->SetUpFish(healthPoint[k], goldEachFish[k], canBeBaited[k], kind, static_cast<float>(speed) / kSpeedDivisor,
                    false, isBomb[k], isShocked[k], true, pos);
    fish->transform().SetPosition(hunterPos);
    BonusFish.emplace_back(fish);
}

// Wraps the index so that it always lands on an existing marker: with 5 markers, index 7 gives
// marker 2. With no markers, or an empty entry, the crest's position stands in.
engine::Vector3 FishPool::HunterMarker(int index) const {
    if (PositionObjects.empty()) return hunterPos;
    int i = index >= kHunterMarkerCount ? index - kHunterMarkerCount : index;
    i %= static_cast<int>(PositionObjects.size());
    engine::GameObject* marker = PositionObjects[static_cast<size_t>(i)].Get();
    return marker ? marker->transform().position() : hunterPos;
}

void FishPool::ReleaseTheFish() {
    for (const engine::Ref<FishController>& fish : BonusFish)
        if (FishController* f = fish.Get()) f->ReleaseTheFish();
}

void FishPool::SetBonusExpedition(int index) {
    expedition_bonus = Entry(bonus_expedition_array, index, "hunter_bonus");
}

// Goes through the whole pool, inactive fish included, so that a fish re-used later does not come
// back still marked as baited.
void FishPool::EndBaitItem() {
    for (const engine::Ref<FishController>& fish : fishControllers) {
        if (FishController* f = fish.Get()) {
            f->isBaiting = false;
            f->isBaitAppear = false;
        }
    }
}

// ---- what the pool reads ----------------------------------------------------------------------

int FishPool::FishMultiplier() const {
    const FishLinks& links = Links();
    if (links.fishMultiplier) return links.fishMultiplier();
    return _gameData && _gameData->isHaveVip ? 2 : 1;
}

// SetNewLevel can call this through its hook before TryStart has stored the record, so it is
// looked up here when missing. Without a record the level is 0, which means no bonus.
int FishPool::MysticLevel() const {
    GameData* record = _gameData ? _gameData : FindService<GameData>();
    return record ? record->GetExpeditionLevel(kMysticLureRelic) : 0;
}

int FishPool::HunterLevel() const {
    GameData* record = _gameData ? _gameData : FindService<GameData>();
    return record ? record->GetExpeditionLevel(kHunterCrestRelic) : 0;
}

bool FishPool::ExpeditionEnabled() const {
    auto* config = m_config ? m_config : FindService<FirebaseRemoteConfigManager>();
    return config && config->configExpedition.isExpeditionEnabled == 1;
}

// While the record or configuration is missing, the tutorial counts as done, so callers take the
// ordinary course.
int FishPool::TutorialStep() const {
    if (!_gameData || !m_config) return kTutorialDoneStep;
    return EffectiveTutorialStep(*_gameData, m_config->configFish);
}

}  // namespace reef
