// The fish pool: the weighted kind choice and its off-by-one, level and Mystic Lure weights, the
// geometry of a swarm, re-use of fish objects, the stage machine through a wave change, and the
// hunter-crest bonus fish.

#include "fish/FishTestSupport.h"

#include "engine/app/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include <climits>

namespace reef::test {
namespace {

using engine::Vector3;
using Stage = FishPool::LevelStage;

// ---- the weighted choice ----------------------------------------------------------------------

TEST(WeightedChoiceTest, TheTopDrawIsNeverMadeSoTheLastKindLosesOneChance) {
    engine::Random random(3);
    // Two kinds of weight 1: r is always 1, so the second never comes.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(FishPool::WeightedChoice({1, 1}, 2, random), 0);
    // Leading zero weights are skipped.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(FishPool::WeightedChoice({0, 0, 5}, 5, random), 2);

    // {3, 2}: r from 1 to 4, kind 1 only on r = 4: one in four, not two in five.
    constexpr int kDraws = 40000;
    // The expected count is 10000 with a standard deviation of about 87, so the tolerance is about
    // 346. A true two in five would give 16000 and fail clearly.
    int second = 0;
    for (int i = 0; i < kDraws; ++i) second += FishPool::WeightedChoice({3, 2}, 5, random) == 1 ? 1 : 0;
    EXPECT_NEAR(second, kDraws / 4, 4 * std::sqrt(kDraws * 0.25 * 0.75));
}

TEST(WeightedChoiceTest, NoKindWithoutWeight) {
    engine::Random random(3);
    // With a total of 0 there is nothing to draw from, and the answer is -1, not a kind. A caller
    // must check for it before using the result as an index.
    EXPECT_EQ(FishPool::WeightedChoice({0, 0, 0}, 0, random), -1);
    EXPECT_EQ(FishPool::WeightedChoice({}, 0, random), -1);
}

// ---- the pool in a field ----------------------------------------------------------------------

class PoolTest : public FishFieldTest {
protected:
    /// The fish layer, started (its first frame has run).
    FishPool& Pool() {
        // The layer is built on the first call. Changes to tables, relics or services that the
        // pool reads at its start must therefore be made before a test first calls this.
        if (!m_pool) {
            m_pool = &BuildFishLayer(nullptr);
            InstallRecorders();  // the layer links the scene; the test listens instead
            Frames(1);
        }
        return *m_pool;
    }
    /// Active fish counted one by one.
    int CountActive() {
        // Walks the objects themselves, as an independent check on the number getPoolSize reports.
        // It reads m_pool directly, so Pool() must have been called before.
        int n = 0;
        for (const auto& f : m_pool->fishPools)
            if (f && f->activeInHierarchy()) ++n;
        return n;
    }
    /// Sends every active fish back to the pool.
    void ClearField() {
        // Resets the fish at once, where a test does not want to wait for them to swim off.
        // Inactive ones are skipped, as they are already back.
        for (const auto& f : m_pool->fishControllers)
            if (f && f->gameObject().activeSelf()) f->OnReset();
    }
    /// Frames until `done` holds, at most `seconds` of them; false if it never did.
    template <class F>
    bool RunUntil(F done, double seconds) {
        // Sixty frames stand for one second, so 15 seconds allow 900 frames. The condition is
        // tested before each frame and once after the last, so one that already holds costs no
        // frame.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Null until Pool() builds the layer. A test that calls NewEngine must set it back to null, or
    // Pool() would hand out the layer of the previous engine.
    FishPool* m_pool = nullptr;
};

TEST_F(PoolTest, StartTakesTheTablesAndRegisters) {
    FishPool& pool = Pool();
    EXPECT_TRUE(pool.IsStarted());
    EXPECT_EQ(ServiceManager::GetService<FishPool>(), &pool);
    EXPECT_EQ(pool.population, 4);
    EXPECT_EQ(pool.goldEachFish[3], 40);
    EXPECT_EQ(pool.totalWeight, 140);
    EXPECT_FALSE(pool.isBomb[13]);
    EXPECT_EQ(pool.TopLeft, (Vector3{-9, 5, 0}));
    EXPECT_EQ(pool.BottomRight, (Vector3{9, -5, 0}));
    EXPECT_EQ(pool.PositionObjects.size(), static_cast<size_t>(FishPool::kHunterMarkerCount));
    // The record tells the pool about level changes.
    m_config->configLevel.levels.resize(3, m_config->configLevel.levels[0]);
    // The pool works from its own levelConfig member, so the test changes that one. Entry 1
    // belongs to level 2, and its fourteen weights of 1 give the total of 14 expected below.
    pool.levelConfig = m_config->configLevel.levels;
    pool.levelConfig[1].weight.assign(14, 1);
    // The level is set on the record and not on the pool, so the new total proves that the change
    // is passed on.
    m_record->SetGameLevel(2);
    EXPECT_EQ(pool.totalWeight, 14);
}

TEST_F(PoolTest, StartWaitsForTheRecordAndTheConfiguration) {
    // Must come before Pool(), whose first frame would otherwise start the layer. The start is
    // tried again as frames pass: one frame after the service returns, the pool has started and
    // already launched fish.
    ServiceManager::RemoveService<FirebaseRemoteConfigManager>(m_config.get());
    FishPool& pool = Pool();
    Frames(3);
    EXPECT_FALSE(pool.IsStarted());
    EXPECT_EQ(pool.getPoolSize(), 0);
    ServiceManager::AddService<FirebaseRemoteConfigManager>(m_config.get());
    Frames(1);
    EXPECT_TRUE(pool.IsStarted());
    EXPECT_GT(pool.getPoolSize(), 0);
}

TEST_F(PoolTest, LevelsAboveTwentyShareTheLastEntry) {
    FishPool& pool = Pool();
    pool.levelConfig.clear();
    for (int i = 0; i < 21; ++i) {
        Levels l;
        l.level = i + 1;
        // The weight names its entry: entry 6 holds 7 for each kind, so weight[0] tells which
        // entry was taken, and the total of 98 tells that it was summed anew.
        l.weight.assign(14, i + 1);
        l.maxCount.assign(14, 1);
        l.minCount.assign(14, 1);
        pool.levelConfig.push_back(l);
    }
    // Level n takes entry n - 1, held within the table at both ends: level 0 takes entry 0, and
    // levels 21 and 99 both take entry 20.
    for (auto [level, entry] : std::vector<std::pair<int, int>>{{1, 0}, {7, 6}, {20, 19}, {21, 20}, {99, 20}, {0, 0}}) {
        pool.SetNewLevel(level);
        EXPECT_EQ(pool.weight[0], entry + 1) << "level " << level;
        EXPECT_EQ(pool.totalWeight, 14 * (entry + 1)) << "level " << level;
    }
}

TEST_F(PoolTest, MysticLureWeightsApplyOnceInAPoolsLife) {
    m_config->configFish.weight = {30, 30, 30, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0};
    m_config->configLevel.levels[0].weight = m_config->configFish.weight;
    SetRelics(0, 0, 2);  // mystic_bonus[2] = 2
    FishPool& pool = Pool();
    // Applied by Init to the fish table, then the level table is taken without them.
    EXPECT_TRUE(pool.isBonusSet);
    EXPECT_EQ(pool.weight, m_config->configLevel.levels[0].weight);

    // Applied by the first SetNewLevel that finds them due, never again.
    pool.isBonusSet = false;
    pool.SetNewLevel(1);
    const std::vector<int> once = pool.weight;
    // Each relic kind is paired with a common one: 9 with 0, 12 with 1, 13 with 2. The relic kind
    // rises from 0 to three times its base of 2, 1 or 10, and its partner loses twice that base,
    // so kind 0 falls from 30 to 26.
    EXPECT_EQ(once[9], 2 * 3);
    EXPECT_EQ(once[0], 30 - 2 * 2);
    EXPECT_EQ(once[12], 1 * 3);
    EXPECT_EQ(once[1], 30 - 1 * 2);
    EXPECT_EQ(once[13], 10 * 3);
    EXPECT_EQ(once[2], 30 - 10 * 2);
    // The total has to follow the changed weights, because the draw runs against it. Here it goes
    // from 98 to 111; a stale 98 would cut off the last kinds.
    EXPECT_EQ(pool.totalWeight, std::accumulate(once.begin(), once.end(), 0));
    // The flag is set by now, so the level's plain weights come back without the bonus.
    pool.SetNewLevel(1);
    EXPECT_EQ(pool.weight, m_config->configLevel.levels[0].weight);

    // Not while the expedition is switched off.
    pool.isBonusSet = false;
    m_config->configExpedition.isExpeditionEnabled = 0;
    // The flag stays false, so the bonus is still due and not used up by a call made while the
    // expedition is off.
    pool.SetNewLevel(1);
    EXPECT_FALSE(pool.isBonusSet);
}

TEST_F(PoolTest, SwarmsStartTogetherOffOneEdgeAndCrossTheField) {
    FishPool& pool = Pool();
    pool.maxCount.assign(14, 4);
    engine::Random random(11);
    // Where a start or an end point may lie, by side: fixed coordinate and the range of the other.
    struct Side {
        // True for the left and right edges, where x is fixed and y is drawn; false for top and
        // bottom, where it is the other way round.
        bool fixedX;
        float startFixed, endFixed;
        float lo, hi;        // the drawn coordinate of a start point
        float endLo, endHi;  // ... of an end point
    };
    // The row order must match the side numbers in the plan, 0 to 3. Starts and ends have separate
    // fixed coordinates, ends lying further out, and the right side also draws its ends from a
    // different range than its starts.
    const Side sides[4] = {
        {true, -11.5f, -12.5f, -3, 7, -3, 7},  // Left
        {true, 11.5f, 12.5f, -3, 7, -2, 8},    // Right
        {false, 7, 7.5f, -8, 10, -8, 10},      // Top
        {false, -6, -7.5f, -8, 10, -8, 10},    // Bottom
    };
    std::set<int> seenSides;
    for (int n = 0; n < 600; ++n) {
        // Cycles through the fourteen kinds, so each one's spread, speeds and minimum length are
        // tried at least 42 times in 600 swarms.
        const int kind = n % 14;
        FishPool::SwarmPlan plan = pool.PlanSwarm(kind, random);
        SCOPED_TRACE(testing::Message() << "swarm " << n << " kind " << kind);
        // Packs the pair of sides into one number from 0 to 15: start 2 and end 1 give 9.
        seenSides.insert(plan.startSide * 4 + plan.endSide);
        const Side& s = sides[plan.startSide];
        const Side& e = sides[plan.endSide];
        const float startFixed = s.fixedX ? plan.start.x : plan.start.y;
        const float startFree = s.fixedX ? plan.start.y : plan.start.x;
        const float endFixed = e.fixedX ? plan.end.x : plan.end.y;
        const float endFree = e.fixedX ? plan.end.y : plan.end.x;
        ASSERT_EQ(startFixed, s.startFixed);
        ASSERT_EQ(endFixed, e.endFixed);
        ASSERT_GE(startFree, s.lo);
        ASSERT_LE(startFree, s.hi);
        ASSERT_GE(endFree, e.endLo);
        ASSERT_LE(endFree, e.endHi);
        // Long enough, or the sixth draw taken as it came.
        ASSERT_GE(plan.draws, 1);
        ASSERT_LE(plan.draws, FishPool::kSwarmDistanceRejections + 1);
        // A short path is redrawn a limited number of times and then accepted, so the drawing ends
        // even if a pair can hardly reach the minimum. From left to left, for example, the ends
        // differ by 1 in x and at most 10 in y, about 10.05 units. The length is therefore checked
        // only when the limit was not used up.
        if (plan.draws <= FishPool::kSwarmDistanceRejections) {
            ASSERT_GE(Vector3::Distance(plan.start, plan.end), static_cast<float>(pool.minLength[kind]));
        }

        ASSERT_EQ(plan.fish.size(), 4u);
        const float spread = pool.maxDistance[kind];
        // The tables may give the two speeds in either order, so the bounds are sorted first. The
        // lower one can be drawn and the upper one cannot.
        const int lo = std::min(pool.minSpeed[kind], pool.maxSpeed[kind]);
        const int hi = std::max(pool.minSpeed[kind], pool.maxSpeed[kind]);
        for (const auto& f : plan.fish) {
            ASSERT_EQ(f.path[0], plan.start) << "one start for the whole swarm";
            // The control point is a whole point inside the field, so every path bends through it.
            ASSERT_EQ(f.path[1].x, std::floor(f.path[1].x));
            ASSERT_GE(f.path[1].x, -9);
            ASSERT_LE(f.path[1].x, 8);
            ASSERT_GE(f.path[1].y, -4);
            ASSERT_LE(f.path[1].y, 3);
            // Each fish has its own end point, shifted from the swarm's by at most the spread on
            // each axis separately, so the reach is a square and a corner may lie further away
            // than the spread.
            ASSERT_LE(std::abs(f.path[2].x - plan.end.x), spread);
            ASSERT_LE(std::abs(f.path[2].y - plan.end.y), spread);
            if (spread == 0) {
                ASSERT_EQ(f.path[2], plan.end) << "no spread: one end point";
            }
            ASSERT_GE(f.speed, lo);
            ASSERT_LT(f.speed, hi);
        }
    }
    EXPECT_EQ(seenSides.size(), 16u) << "every pair of sides, the same side included";
}

TEST_F(PoolTest, ReversedSpeedBoundsDrawBetweenThem) {
    FishPool& pool = Pool();
    engine::Random random(5);
    std::set<int> speeds;
    // The smaller bound is included and the larger is not, whichever column holds it, so 15 never
    // appears. With 2000 draws over four values, a missing one would mean a wrong range.
    for (int i = 0; i < 2000; ++i) speeds.insert(pool.DrawSpeed(2, random));  // minSpeed 15, maxSpeed 11
    EXPECT_EQ(speeds, (std::set<int>{11, 12, 13, 14}));
}

TEST_F(PoolTest, LaunchedFishFollowTheirPlanAndAreReusedByKind) {
    FishPool& pool = Pool();
    pool._stage = Stage::Swapping;  // no top-up: only what the test launches
    ClearField();
    // New fish are appended, and fishPools and fishControllers run in parallel, so the old size is
    // the index of the first new fish in both.
    const size_t made = pool.fishPools.size();
    const int order = pool.startingOrder;

    EXPECT_EQ(pool.GetPosition(4), 2);
    ASSERT_EQ(pool.fishPools.size(), made + 2);
    FishController& first = *pool.fishControllers[made];
    FishController& second = *pool.fishControllers[made + 1];
    EXPECT_EQ(first.id, 4);
    EXPECT_EQ(first.goldReward, 50);
    EXPECT_FALSE(first.isHunter);
    // The drawn whole speed is divided by kSpeedDivisor before it reaches the fish; multiplying
    // back allows a comparison with the table's lower bound.
    EXPECT_GE(first.FishSpeed * FishPool::kSpeedDivisor, 12);
    EXPECT_EQ(first.spriteFish->sortingOrder(), order);
    EXPECT_EQ(second.spriteFish->sortingOrder(), order + 1);
    EXPECT_EQ(pool.getPoolSize(), 2);

    // Both swim off; the next swarm of kind 4 takes them, the first made first.
    ASSERT_TRUE(RunUntil([&] { return pool.getPoolSize() == 0; }, 15));
    // Looking up a free fish does not take it: the launch that follows still finds both. A fish of
    // another kind is never offered, so kind 5 gets null here.
    EXPECT_EQ(pool.GetPooledObject(4), &first.gameObject());
    EXPECT_EQ(pool.GetPooledObject(5), nullptr);
    EXPECT_EQ(pool.GetPosition(4), 2);
    EXPECT_EQ(pool.fishPools.size(), made + 2) << "nothing new made";
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_LT(first.tParam, 0.01f) << "a recycled fish starts its path from the beginning";
    EXPECT_EQ(pool.GetPooledObject(4), nullptr);

    // The marlin keeps its template's sorting order.
    pool.GetPosition(13);
    EXPECT_EQ(pool.fishControllers.back()->spriteFish->sortingOrder(), 0);

    // Orders stop rising below the nets; equal orders draw newer fish on top.
    for (int i = 0; i < 30; ++i) pool.GetPosition(i % 9);
    // The counter itself runs past the limit; what is capped is the order given to a sprite.
    EXPECT_GT(pool.startingOrder, FishPool::kMaxFishSortingOrder);
    for (const auto& f : pool.fishControllers)
        EXPECT_LE(f->spriteFish->sortingOrder(), FishPool::kMaxFishSortingOrder);
}

TEST_F(PoolTest, ActiveCountStaysExactThroughChurn) {
    FishPool& pool = Pool();
    engine::Random random(17);
    for (int second = 0; second < 40; ++second) {
        Frames(60);
        // Catch some, lure some, stun some: every way out of the field.
        for (const auto& f : pool.fishControllers) {
            // Dead fish are left alone because they have been caught already, though they may
            // still be active and so still count in the field.
            if (!f || !f->gameObject().activeSelf() || f->isDead) continue;
            int roll = random.Range(0, 10);
            if (roll == 0) f->OnDie();
            else if (roll == 1) f->OnStunEffect();
        }
        // The reported size must agree with the direct count after each second, whichever way fish
        // left: caught, swum off or held up by a stun. A fish counted out twice or not at all
        // would show up here and throw off the top-up.
        ASSERT_EQ(pool.getPoolSize(), CountActive()) << "after " << second << " s";
        for (int kind = 0; kind < 14; ++kind) {
            engine::GameObject* pooled = pool.GetPooledObject(kind);
            // The plain scan is the reference: the inactive fish of that kind that was made first,
            // or null if there is none. However the pool finds its answer, it must agree, or the
            // order of re-use changes.
            engine::GameObject* first = nullptr;
            for (size_t i = 0; i < pool.fishPools.size() && !first; ++i)
                if (!pool.fishPools[i]->activeSelf() && pool.fishControllers[i]->id == kind)
                    first = pool.fishPools[i].Get();
            ASSERT_EQ(pooled, first) << "kind " << kind;
        }
    }
}

// ---- the stage machine ------------------------------------------------------------------------

TEST_F(PoolTest, StageTargetsFollowPopulationVipAndExpedition) {
    // With P = 4 the targets are 9M and 13M. Hunter level 1 adds 10, giving 19, and level 2 adds
    // 15 after the multiplication: 15 + 2 x 9 = 33. Multiplying the bonus too would give 48.
    struct TargetCase {
        int multiplier;
        int hunterLevel;
        int normal;
        int high;
    };
    // P = 4: Normal bonus + M x (P + 5), High M x (2P + 5) without the bonus.
    for (TargetCase c : {TargetCase{1, 0, 9, 13}, {2, 0, 18, 26}, {1, 1, 19, 13}, {2, 2, 33, 26}}) {
        SCOPED_TRACE(testing::Message() << "M " << c.multiplier << " hunter " << c.hunterLevel);
        NewEngine();
        m_pool = nullptr;
        SetRelics(c.hunterLevel, 0, 0);
        const int m = c.multiplier;
        GameVariables::STAGE_DURATION = 10;
        FishPool& pool = Pool();
        Links().fishMultiplier = [m] { return m; };
        // The first frame has already launched fish before this case's multiplier was linked.
        // Resetting the clock and emptying the field makes the next frame fill up from zero to the
        // target under test.
        pool.elapsedTime = 0;
        ClearField();
        Frames(1);
        EXPECT_EQ(pool.GetStage(), Stage::Normal);
        EXPECT_GE(pool.getPoolSize(), c.normal);
        // Fish come in swarms of two here, so the filling may pass the target by one: a target of
        // 9 ends at 10, and 11 would mean a swarm launched after the target was met.
        EXPECT_LT(pool.getPoolSize(), c.normal + 2) << "overshoots by less than one swarm";
        pool.elapsedTime = 9.5f;
        Frames(1);
        EXPECT_EQ(pool.GetStage(), Stage::High);
        // The Normal fish must go first. With a hunter bonus there are at least 19 of them,
        // already above the High target of 13, and the upper bound below would fail.
        ClearField();
        Frames(1);
        EXPECT_GE(pool.getPoolSize(), c.high);
        EXPECT_LT(pool.getPoolSize(), c.high + 2);
    }
}

TEST_F(PoolTest, WaveRunsNormalThenHighThenWaitsForAnEmptyField) {
    GameVariables::STAGE_DURATION = 20;
    FishPool& pool = Pool();
    // High takes the last tenth of the wave: it begins at 18 of the 20 seconds, between the checks
    // at 17.9 and 18.1, and ends at 20.
    Seconds(17.9);
    EXPECT_EQ(pool.GetStage(), Stage::Normal);
    Seconds(0.2);
    EXPECT_EQ(pool.GetStage(), Stage::High);
    Seconds(2);
    EXPECT_EQ(pool.GetStage(), Stage::WaitingForSwapping);
    // While waiting, the pool must neither launch fish nor stop the countdown. A launch would keep
    // refilling the field, and the change of wave, which needs it empty, might never come.
    const size_t made = pool.fishPools.size();
    Seconds(1);
    EXPECT_EQ(pool.fishPools.size(), made) << "no new fish while waiting";
    EXPECT_GT(pool.getPoolSize(), 0);
    EXPECT_EQ(hooks.Count("stopCountDown"), 0);
    // The field empties as the fish swim off; then the wave change begins.
    ASSERT_TRUE(RunUntil([&] { return pool.GetStage() == Stage::Swapping; }, 15));
    EXPECT_EQ(pool.getPoolSize(), 0);
}

TEST_F(PoolTest, WaveChangeShowsTheInterstitialAndGoesOnOnceWhenItCloses) {
    GameVariables::STAGE_DURATION = 2;
    FishPool& pool = Pool();
    Seconds(2.1);
    ASSERT_EQ(pool.GetStage(), Stage::WaitingForSwapping);
    hooks.Clear();
    ClearField();
    Frames(1);
    // The whole list is compared, so order matters: the countdown stops and the buttons and the
    // gun are locked before the change of stage is announced.
    EXPECT_EQ(pool.GetStage(), Stage::Swapping);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"stopCountDown()", "disableAllButton(true)",
                                                     "setGunDisabled(true)", "onChangeStage()"}));
    // The wipe and its extra second run on real time, paused or not.
    engine::Time::SetTimeScale(0);
    // Together 5.1 s of real time at time scale 0. The advertisement must come between 4.9 and 5.1
    // s; a delay counted in game time would never end here.
    Seconds(4.9);
    EXPECT_EQ(hooks.Count("showInterstitial"), 0);
    Seconds(0.2);
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(hooks.Has("showInterstitial(scene_game)"));
    EXPECT_EQ(pool.GetStage(), Stage::Swapping) << "waits for the advertisement";
    EXPECT_EQ(pool.GetWaveCount(), 0);

    hooks.Clear();
    // Closing the advertisement is what resumes play, in this order, with the locks released last.
    // The clock returns to 0 and the wave counts as done only at this point.
    adClosed();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"startCountDown()", "onWaveUI()", "disableAllButton(false)",
                                                     "setGunDisabled(false)"}));
    EXPECT_EQ(pool.GetStage(), Stage::Normal);
    EXPECT_EQ(pool.elapsedTime, 0);
    EXPECT_EQ(pool.GetWaveCount(), 1);
    // A late error callback of the same advertisement changes nothing.
    adError();
    EXPECT_EQ(pool.GetWaveCount(), 1);
    Frames(1);
    EXPECT_GT(pool.getPoolSize(), 0) << "the next wave fills the field";
}

TEST_F(PoolTest, WaveChangeWithoutAnAdvertisement) {
    // Ways to reach the next wave with no advertisement. The last column says whether the wave
    // reward window is expected, which depends on the gift switch and not on why the advertisement
    // was left out.
    struct NoAdCase {
        const char* name;
        bool noAd, vip;
        int adSwitch;
        bool done;
        int gift;
        bool waveUI;
    };
    const NoAdCase cases[] = {
        {"no-ads player", true, false, 1, true, 1, true},
        {"VIP player", false, true, 1, true, 1, true},
        {"placement off", false, false, 0, true, 1, true},
        {"tutorial not done, past step 9", false, false, 1, false, 1, true},
        {"wave reward off", true, false, 1, true, 0, false},
    };
    for (const NoAdCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_record->isNoAd = c.noAd;
        m_record->isHaveVip = c.vip;
        m_record->isDoneTutorial = c.done;
        m_record->tutorial_state = 11;
        m_config->configAd.interstitial_change_stage = c.adSwitch;
        m_config->configWave.gift_enabled = c.gift;
        // Built in the first case and reused by the others, so the changed flags must be read at
        // the time of the wave change. The wave count also carries over, hence the check against
        // its value beforehand.
        FishPool& pool = Pool();
        const int waves = pool.GetWaveCount();
        // Sets the stage directly to skip the wave itself; with an empty field the next frame
        // begins the change.
        pool._stage = Stage::WaitingForSwapping;
        ClearField();
        Frames(1);
        ASSERT_EQ(pool.GetStage(), Stage::Swapping);
        hooks.Clear();
        Seconds(5.1);
        EXPECT_EQ(hooks.Count("showInterstitial"), 0);
        EXPECT_EQ(pool.GetStage(), Stage::Normal);
        EXPECT_EQ(pool.GetWaveCount(), waves + 1);
        EXPECT_EQ(hooks.Has("onWaveUI()"), c.waveUI);
        EXPECT_TRUE(hooks.Has("startCountDown()"));
        EXPECT_TRUE(hooks.Has("disableAllButton(false)"));
        EXPECT_TRUE(hooks.Has("setGunDisabled(false)"));
    }
}

TEST_F(PoolTest, TutorialWaveLastsThirtySecondsSkipsHighAndDoesNotCount) {
    m_record->tutorial_state = 8;
    m_record->isDoneTutorial = false;
    FishPool& pool = Pool();
    // At 29.9 s the stage is still Normal, although a High stage in the last tenth would have
    // begun at 27 s. The next step goes directly to waiting.
    Seconds(29.9);
    EXPECT_EQ(pool.GetStage(), Stage::Normal);
    Seconds(0.2);
    EXPECT_EQ(pool.GetStage(), Stage::WaitingForSwapping);
    ClearField();
    Frames(1);
    hooks.Clear();
    Seconds(5.1);
    // The tutorial wave ends with the coin window in place of the wave reward, and without an
    // advertisement.
    EXPECT_TRUE(hooks.Has("popupCoin()"));
    EXPECT_FALSE(hooks.Has("onWaveUI()"));
    EXPECT_EQ(hooks.Count("showInterstitial"), 0);
    EXPECT_EQ(pool.GetWaveCount(), 0) << "the tutorial wave does not count";
}

TEST_F(PoolTest, BeforeTheTutorialWaveTheStageNeverAdvances) {
    m_record->tutorial_state = 5;
    m_record->isDoneTutorial = false;
    GameVariables::STAGE_DURATION = 2;
    FishPool& pool = Pool();
    Seconds(60);
    EXPECT_EQ(pool.GetStage(), Stage::Normal);
    // The clock does not run at all at this step, so sixty seconds pass without using up a wave of
    // two. The field is still kept filled to the Normal target, 4 + 5 = 9.
    EXPECT_EQ(pool.elapsedTime, 0);
    EXPECT_GE(pool.getPoolSize(), 9);

    // A finished tutorial whose step was left at 0 plays normal waves.
    m_record->tutorial_state = 0;
    m_record->isDoneTutorial = true;
    // The finished flag outweighs the step number. The clock starts from 0, so 2.1 s must carry it
    // beyond a two-second Normal stage.
    Seconds(2.1);
    EXPECT_NE(pool.GetStage(), Stage::Normal);
}

// ---- hunter crest, bait, bad tables -----------------------------------------------------------

TEST_F(PoolTest, HunterCrestReleasesItsBonusFishByRelicLevels) {
    // Expected number of bonus fish and how many of them are relic kinds. For n = 4, level 0 gives
    // four ordinary fish, level 1 three with one relic kind, level 3 three with two.
    struct CrestCase {
        int hunterBonus;  // n
        int mystic;       // L
        int fish;
        int relicKinds;
    };
    for (CrestCase c : {CrestCase{4, 3, 3, 2}, {4, 1, 3, 1}, {4, 0, 4, 0}, {0, 0, 0, 0}, {25, 0, 25, 0}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.hunterBonus << " L " << c.mystic);
        m_config->configExpedition.hunter_bonus = {0, c.hunterBonus, 15, 30};
        // Kinds 9, 12 and 13 have weight 0, so the ordinary draw cannot pick them. With the
        // expedition switched off no lure weights are added either, so each relic kind counted
        // below comes from the bonus rule.
        m_config->configFish.weight = {10, 10, 10, 10, 10, 10, 10, 10, 10, 0, 10, 10, 0, 0};
        m_config->configLevel.levels[0].weight = m_config->configFish.weight;
        m_config->configExpedition.isExpeditionEnabled = 0;  // no Mystic Lure weights
        SetRelics(1, 0, c.mystic);
        NewEngine();
        m_pool = nullptr;
        FishPool& pool = Pool();
        // Swapping keeps the regular top-up off. Together with the emptied field it makes the size
        // below equal to the number of bonus fish.
        pool._stage = Stage::Swapping;
        ClearField();
        pool.hunterPos = {0, 0.5f, 0};

        pool.AddHunterCrestFish();
        ASSERT_EQ(pool.BonusFish.size(), static_cast<size_t>(c.fish));
        int relic = 0;
        for (size_t i = 0; i < pool.BonusFish.size(); ++i) {
            FishController& f = *pool.BonusFish[i];
            const bool isRelic = f.id == 9 || f.id == 12 || f.id == 13;
            relic += isRelic ? 1 : 0;
            EXPECT_EQ(isRelic, static_cast<int>(i) < c.relicKinds) << "relic kinds come first";
            EXPECT_TRUE(f.isHunter);
            EXPECT_EQ(f.transform().position(), pool.hunterPos) << "appears at the crest";
            // Markers are handed out in turn and start over when there are more fish than markers,
            // so several fish may share one.
            const size_t marker = i % FishPool::kHunterMarkerCount;
            EXPECT_EQ(f.HunterCrestPosition, pool.PositionObjects[marker]->transform().position());
        }
        EXPECT_EQ(relic, c.relicKinds);
        EXPECT_EQ(pool.getPoolSize(), c.fish);
        Frames(3);
        for (const auto& f : pool.BonusFish) EXPECT_TRUE(f->isRotating);

        pool.ReleaseTheFish();
        Frames(2);
        for (const auto& f : pool.BonusFish) EXPECT_TRUE(f->tweenMove.IsPlaying());
    }
}

TEST_F(PoolTest, WaveChangeWaitsForTheHunterCrestFish) {
    SetRelics(1, 0, 0);
    m_config->configExpedition.hunter_bonus = {0, 2, 15, 30};
    FishPool& pool = Pool();
    // Holds back the top-up while the bonus fish are added; only then is the stage set to the one
    // under test.
    pool._stage = Stage::Swapping;
    ClearField();
    pool.AddHunterCrestFish();
    pool._stage = Stage::WaitingForSwapping;
    // Fish circling a marker do not leave by themselves, so the field cannot empty however long
    // the pool waits. Once released they need about six seconds to swim out, within the seven
    // allowed below.
    Seconds(3);
    EXPECT_EQ(pool.GetStage(), Stage::WaitingForSwapping) << "the bonus fish still circle";
    pool.ReleaseTheFish();
    ASSERT_TRUE(RunUntil([&] { return pool.GetStage() == Stage::Swapping; }, 7));
}

TEST_F(PoolTest, EndOfTheBaitReleasesEveryFish) {
    FishPool& pool = Pool();
    // Raises the flag on each fish made, the inactive ones included. Ending the bait must reach
    // those as well, since a flag left behind would go with the fish into its next use.
    for (const auto& f : pool.fishControllers) f->OnEnableBait(true);
    pool.EndBaitItem();
    for (const auto& f : pool.fishControllers) {
        EXPECT_FALSE(f->isBaiting);
        EXPECT_FALSE(f->isBaitAppear);
    }
}

TEST_F(PoolTest, HugeCountsAreBoundedAndAFrameEnds) {
    // One table value far out of range per case. The name in what is also searched for in the log,
    // directly after an opening quote, so it must match the field the warning names.
    struct Huge {
        const char* what;
        int population;
        int maxCount;  // every kind's, in the fish table and the first level
        int multiplier;
    };
    // INT_MAX with multiplier 2 is the case where the target, M x (P + 5), would overflow an int
    // unless the population is bounded first. The negative value tests the lower end, which is 0.
    for (Huge c : {Huge{"population", 2'000'000'000, 4, 1}, {"population", 1000, 4, 1},
                   {"population", INT_MAX, 4, 2}, {"maxCount", 25, 100'000, 1}, {"population", -7, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.population << " / " << c.maxCount);
        NewEngine();
        m_pool = nullptr;
        engine::LogCapture log;
        m_config->configFish.population = c.population;
        m_config->configFish.maxCount.assign(FishPool::kKindCount, c.maxCount);
        // Both tables get the value, since the level's counts may replace those of the fish table
        // once the pool starts.
        m_config->configLevel.levels[0].maxCount.assign(FishPool::kKindCount, c.maxCount);
        const int m = c.multiplier;
        Links().fishMultiplier = [m] { return m; };
        FishPool& pool = Pool();
        Frames(2);
        EXPECT_LE(pool.getPoolSize(), FishPool::kMaxFieldFish);
        EXPECT_GE(pool.population, 0);
        EXPECT_LE(pool.population, FishPool::kMaxPopulation);
        for (int n : pool.maxCount) EXPECT_LE(n, FishPool::kMaxSwarmSize);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("'") + c.what));
    }
}

TEST_F(PoolTest, BadTablesAreLoggedAndNeverHang) {
    engine::LogCapture log;
    // Zero weights in both tables leave no kind to draw, while the field stays below its target.
    // The filling must give up with a warning, or it would loop within one frame.
    m_config->configFish.weight.assign(14, 0);
    m_config->configLevel.levels[0].weight.assign(14, 0);
    m_config->configFish.goldEachFish = {1, 2, 3};  // too short: the built-in table stays
    FishPool& pool = Pool();
    Seconds(1);
    EXPECT_EQ(pool.getPoolSize(), 0);
    // 100 is the built-in reward of kind 4; the usual test table gives 50. The short list is thus
    // refused as a whole, not used for the first three kinds.
    EXPECT_EQ(pool.goldEachFish[4], 100);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "goldEachFish"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "launched no fish"));

    // A kind without a template makes nothing and says so.
    pool.FishTemplates[3] = "Prefabs/Fish/none";
    // No fish was ever made, so none of kind 3 can be re-used and the launch has to go to the
    // template. The result is the number launched, 0, and not a failure that stops the game.
    EXPECT_EQ(pool.GetPosition(3), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/Fish/none"));
}

}  // namespace
}  // namespace reef::test
