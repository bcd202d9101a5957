// A catch from the roll to the fish back in the pool: the chance per hit, what the death counts,
// the pay-out with its tutorial gate and golden-time doubling, the bonus kinds and the marlin.

#include "fish/FishController.h"
#include "fish/FishTestSupport.h"
#include "fish/SwordFishController.h"
#include "progression/CountDownManager.h"
#include "progression/TutorialGate.h"
#include "shell/ServiceManager.h"

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <climits>

namespace reef::test {
namespace {

// ---- the catch roll ---------------------------------------------------------------------------

struct ChanceCase {
    float health;
    float damage;
    // Expected chance on a scale of 0 to 100, not a fraction.
    float percent;
};

// The chance is 100 * damage / (health + damage): 150 hp against damage 50 gives 50 / 200, or 25
// percent. The last two cases are the ends of the range, where no damage gives 0 and no health
// gives 100.
TEST(CatchRollTest, ChanceIsDamageOverHitPointsPlusDamage) {
    for (ChanceCase c : {ChanceCase{50, 50, 50}, {150, 50, 25}, {10, 90, 90}, {2000, 0, 0}, {0, 5, 100}}) {
        SCOPED_TRACE(testing::Message() << c.health << " hp, damage " << c.damage);
        EXPECT_FLOAT_EQ(FishController::CatchChance(c.health, c.damage), c.percent);
    }
}

TEST(CatchRollTest, TenThousandRollsLandOnTheChance) {
    // The fixed seed makes the result repeatable. The generator is shared by all the loops below,
    // so adding or reordering cases changes the draws of the later ones.
    engine::Random random(7);
    constexpr int kRolls = 10000;
    for (ChanceCase c : {ChanceCase{50, 50, 50}, {150, 50, 25}, {10, 90, 90}}) {
        int caught = 0;
        for (int i = 0; i < kRolls; ++i) caught += FishController::RollCatch(c.health, c.damage, random) ? 1 : 0;
        double p = c.percent / 100.0;
        // Standard deviation of a binomial count. At 50 percent it is sqrt(2500) = 50, so 4800 to
        // 5200 catches pass; at 90 percent it is 30, so the margin is 120.
        double sigma = std::sqrt(kRolls * p * (1 - p));
        EXPECT_NEAR(caught, kRolls * p, 4 * sigma) << c.health << " hp, damage " << c.damage;
    }
    // Damage 0 catches only on a draw of exactly 0.
    int caught = 0;
    for (int i = 0; i < kRolls; ++i) caught += FishController::RollCatch(800, 0, random) ? 1 : 0;
    EXPECT_EQ(caught, 0);
}

TEST(CatchRollTest, TheSameSeedGivesTheSameCatches) {
    // Each run builds its own generator, so no state carries over between calls. The chance is 40
    // / 160 = 25 percent, which mixes hits and misses enough for two seeds to differ within 200
    // rolls.
    auto run = [](uint64_t seed) {
        engine::Random random(seed);
        std::vector<bool> out;
        for (int i = 0; i < 200; ++i) out.push_back(FishController::RollCatch(120, 40, random));
        return out;
    };
    EXPECT_EQ(run(99), run(99));
    EXPECT_NE(run(99), run(100));
}

// ---- the tutorial gate ------------------------------------------------------------------------

struct GateCase {
    // The raw step as stored in the record, which can lag behind the done flag.
    int step;
    bool done;
    int enabled;
    // The step the game should act on once the done flag and the switch are taken into account.
    int effective;
    bool open;
};

// A tutorial that is done or switched off reads as step 13 whatever the record holds; otherwise
// the stored step is used as it is. The gate opens from effective step 10, so steps 9 and 10 mark
// its edge.
TEST(TutorialGateTest, FinishedOrSwitchedOffTutorialCountsAsPastItsEnd) {
    const GateCase cases[] = {
        {0, false, 1, 0, false},    // a first play
        {9, false, 1, 9, false},    // the last step without gold
        {10, false, 1, 10, true},   // gold from here on
        {0, true, 1, 13, true},     // a returning player marked done at scene start, step still 0
        {0, false, 0, 13, true},    // the tutorial switched off in the fish table
        {8, false, 0, 13, true},    // switched off part way
        {13, true, 1, 13, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " done " << c.done << " enabled " << c.enabled);
        GameData record;
        record.tutorial_state = c.step;
        record.isDoneTutorial = c.done;
        Fishes fish;
        fish.IsTutorialEnabled = c.enabled;
        EXPECT_EQ(EffectiveTutorialStep(record, fish), c.effective);
        EXPECT_EQ(TutorialGatesOpen(record, fish), c.open);
    }
}

// ---- death and pay-out ------------------------------------------------------------------------

using CatchTest = FishFieldTest;

// Uses one fish for both hits: the first must leave it alive with full health, or the second would
// prove nothing about the damage.
TEST_F(CatchTest, ABulletHitRollsWithTheCannonsDamage) {
    FishController& fish = MakeFish(0, {2, 1, 0});
    gunDamage = 0;
    // The bullet is put at the fish's own position, and the frame that follows lets the hit take
    // effect.
    Effect("Bullet", {2, 1, 0});
    Frames(1);
    EXPECT_FALSE(fish.isDead) << "damage 0 never catches";
    EXPECT_EQ(fish.Health, 50) << "hits do not wear a fish down";

    // Against 50 hp this gives a chance of about 99.999995 percent, so the roll is as good as
    // certain without a special case.
    gunDamage = 1e9f;
    Effect("Bullet", {2, 1, 0});
    Frames(1);
    EXPECT_TRUE(fish.isDead);
}

// Splits the death in two: the catch is counted inside OnDie itself, the animation shows a frame
// later, and the pay-out must not have happened by then.
TEST_F(CatchTest, DeathCountsTheCatchAndPlaysTheDeathClip) {
    FishController& fish = MakeFish(3);
    Frames(1);
    fish.OnDie();
    EXPECT_TRUE(fish.isDead);
    // The counter is static, so this exact value relies on it being 0 for kind 3 when the test
    // starts.
    EXPECT_EQ(GameVariables::FISH_COLLECTION[3], 1);
    EXPECT_TRUE(hooks.Has("updateCountTask(3)"));
    Frames(1);
    EXPECT_TRUE(fish.animator->IsInState(FishController::kDeathState));
    EXPECT_EQ(hooks.Count("updateGoldText"), 0) << "gold waits for the end of the death clip";
}

TEST_F(CatchTest, EndOfTheDeathClipPaysFliesToTheGoldAndReturnsToThePool) {
    FishController& fish = MakeFish(2, {3, -1, 0});
    // Remembered while the fish still swims, to check at the end that the pool gets it back with
    // this frame and not a death frame.
    const engine::Sprite* swimming = fish.spriteFish->sprite();
    ASSERT_NE(swimming, nullptr) << "the shipped swim frame";
    Frames(1);
    fish.OnDie();
    // Long enough for the clip to end and the pay-out to run, yet short enough that the flight is
    // still under way.
    Seconds(0.7);  // the death clip
    // Comparing the whole list fixes the order as well as the calls. The first entry comes from
    // OnDie, the others from the end of the clip.
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"updateCountTask(2)", "updateGoldText(30)", "updateFishValue(2,30)",
                                        "onCheckLevelStage(30)", "showCatchGold(30)", "updateFishCount(2,1)",
                                        "onCheckBarPower()", "playSound(coin)"}));
    EXPECT_TRUE(fish.CoinParticle->activeSelf());
    EXPECT_EQ(fish.spriteFish->sortingOrder(), FishController::kGoldFlightOrder);
    ASSERT_TRUE(fish.gameObject().activeSelf()) << "still flying";

    // 2.5 units a second to the gold counter.
    float distance = std::hypot(3 - goldAt.x, -1 - goldAt.y);
    // Flight time is distance over speed, so 5 units would take 2 seconds; the extra 0.1 allows
    // for time advancing in whole frames.
    Seconds(distance / FishController::kGoldFlightSpeed + 0.1);
    // The fish is switched off and not destroyed, which is why the test can go on reading its
    // sprite, order and scale.
    EXPECT_FALSE(fish.gameObject().activeSelf());
    EXPECT_FALSE(fish.CoinParticle->activeSelf());
    EXPECT_EQ(fish.spriteFish->sprite(), swimming);
    EXPECT_EQ(fish.spriteFish->sortingOrder(), FishController::kRecycledOrder);
    Frames(2);
    EXPECT_FLOAT_EQ(fish.transform().localScale().x, FishController::kRestScale);
}

struct PayoutCase {
    const char* name;
    int step;
    bool done;
    int tutorialEnabled;
    bool goldenTime;
    int expectedGold;  // 0: no gold credited or shown
};

// Runs each case on a new fish of kind 0, worth 10 gold, within one fixture. Every switch is
// therefore set in each pass, or a value from the case before would leak into the next.
TEST_F(CatchTest, PayOutFollowsTheTutorialGateAndGoldenTime) {
    const PayoutCase cases[] = {
        {"playing", 13, true, 1, false, 10},
        {"golden time doubles", 13, true, 1, true, 20},
        {"tutorial step 9", 9, false, 1, false, 0},
        {"tutorial step 10", 10, false, 1, false, 10},
        {"done, step left at 0", 0, true, 1, false, 10},
        {"switched off, step 0", 0, false, 0, false, 10},
        {"golden time in the tutorial", 5, false, 1, true, 0},
    };
    for (const PayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_record->tutorial_state = c.step;
        m_record->isDoneTutorial = c.done;
        m_config->configFish.IsTutorialEnabled = c.tutorialEnabled;
        goldenTime = c.goldenTime;
        // The log keeps growing, so without this the gold calls of an earlier case would satisfy
        // or spoil the checks of this one.
        hooks.Clear();
        FishController& fish = MakeFish(0);
        Frames(1);
        fish.OnDie();
        Seconds(0.7);
        if (c.expectedGold > 0) {
            const std::string g = std::to_string(c.expectedGold);
            // All four calls must carry the same amount, so golden time has to double it before
            // the first of them: 20 in each, not 20 in one and 10 in another.
            EXPECT_TRUE(hooks.Has("updateGoldText(" + g + ")"));
            EXPECT_TRUE(hooks.Has("updateFishValue(0," + g + ")"));
            EXPECT_TRUE(hooks.Has("onCheckLevelStage(" + g + ")"));
            EXPECT_TRUE(hooks.Has("showCatchGold(" + g + ")"));
        } else {
            // Counted by name without an argument, so a call with any amount, even 0, fails the
            // case.
            EXPECT_EQ(hooks.Count("updateGoldText"), 0);
            EXPECT_EQ(hooks.Count("updateFishValue"), 0);
            EXPECT_EQ(hooks.Count("onCheckLevelStage"), 0);
            EXPECT_EQ(hooks.Count("showCatchGold"), 0);
        }
        // Counted, power bar and the flight in every case.
        EXPECT_TRUE(hooks.Has("updateFishCount(0,1)"));
        EXPECT_TRUE(hooks.Has("onCheckBarPower()"));
        EXPECT_TRUE(fish.CoinParticle->activeSelf());
    }
}

// Compares complete call lists, so a stray gold or power bar call fails too. The value booked for
// the kind is still its worth, 100 for the shark and 130 for the mermaid, but nothing is added to
// the gold.
TEST_F(CatchTest, SharkAndMermaidOpenTheirBonusRoundInsteadOfGold) {
    struct BonusCase {
        int kind;
        int step;
        std::vector<std::string> expected;
    };
    const BonusCase cases[] = {
        {9, 13, {"updateCountTask(9)", "updateFishCount(9,1)", "updateFishValue(9,100)", "updateSharkCount(1)",
                 "onBonusSharkUI()"}},
        {12, 13, {"updateCountTask(12)", "updateFishCount(12,1)", "updateFishValue(12,130)", "updateMermaidCount(1)",
                  "onBonusMermaidUI()"}},
        // In the tutorial a shark or a mermaid is only counted, up to step 9; from step 10 it opens.
        {9, 9, {"updateCountTask(9)", "updateFishCount(9,1)"}},
        {12, 9, {"updateCountTask(12)", "updateFishCount(12,1)"}},
        {9, 10, {"updateCountTask(9)", "updateFishCount(9,1)", "updateFishValue(9,100)", "updateSharkCount(1)",
                 "onBonusSharkUI()"}},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.kind);
        m_record->tutorial_state = c.step;
        // Done is true only for step 13. If it were set for 9 or 10, those steps would count as
        // past the end and the gate would not be tested.
        m_record->isDoneTutorial = c.step == 13;
        hooks.Clear();
        FishController& fish = MakeFish(c.kind);
        Frames(1);
        // Checked before OnDie, so it is the state in which these kinds swim, not the one in which
        // they die.
        EXPECT_TRUE(fish.animator->IsInState("Bonus"));
        fish.OnDie();
        Seconds(0.7);
        EXPECT_EQ(hooks.calls, c.expected);
        // An ordinary fish is still active at this moment, on its way to the counter.
        EXPECT_FALSE(fish.gameObject().activeSelf()) << "reset at once, no flight";
    }
}

// Follows two marlins: the first opens the bonus round once its dying picture has been shown, the
// second arrives while golden time is already running and only restarts the clock.
TEST_F(CatchTest, MarlinOpensTheGoldenTimeAfterItsDyingPictureOnRealTime) {
    FishController& fish = MakeFish(13);
    auto* sword = fish.GetComponent<SwordFishController>();
    ASSERT_NE(sword, nullptr);
    Frames(1);
    fish.OnDie();
    // Read straight after OnDie: unlike the other kinds, the marlin books its value and count at
    // once, before any picture has played.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"updateFishValue(13,0)", "updateFishCount(13,1)"}))
        << "the marlin has no catch task and pays no gold";
    EXPECT_FALSE(sword->SwimmingObject->activeSelf());
    EXPECT_TRUE(sword->DyingObject->activeSelf());

    engine::Time::SetTimeScale(0);  // a pause does not hold it
    // The fish must be there after 1.4 seconds and gone after 1.6, which pins the delay between
    // the two while scaled time stands still.
    Seconds(1.4);
    EXPECT_TRUE(fish.gameObject().activeSelf());
    Seconds(0.2);
    // The time scale is global, so it is put back before the count-down further on needs running
    // time.
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(fish.gameObject().activeSelf());
    EXPECT_TRUE(sword->SwimmingObject->activeSelf());
    EXPECT_FALSE(sword->DyingObject->activeSelf());
    EXPECT_EQ(hooks.Count("onBonusMarlinUI"), 1);

    // A second marlin while the golden time runs restarts its count-down at 20 instead.
    playMarlin = true;
    hooks.Clear();
    auto* count = &engine::GameObject::Create("CountDown")->AddComponent<CountDownManager>();
    // The manager has to be the registered service, since a catch can only restart the count-down
    // that this lookup returns.
    ASSERT_EQ(ServiceManager::GetService<CountDownManager>(), count);
    count->CountDown(CountDownManager::kGoldenSeconds);
    Seconds(8);
    // A precondition: after 8 of 20 seconds the count is well below 20, so reading 20 later can
    // only mean a restart.
    ASSERT_LT(count->currentSecond, 15);
    FishController& second = MakeFish(13);
    Frames(1);
    second.OnDie();
    // The restart falls in the last fraction of this wait, less than a second before the check, so
    // the count has not yet dropped from 20.
    Seconds(1.6);
    EXPECT_EQ(count->currentSecond, CountDownManager::kGoldenSeconds);
    EXPECT_TRUE(count->IsCounting());
    EXPECT_EQ(hooks.Count("onBonusMarlinUI"), 0);
}

// Runs the same catch on both sides of the gate. Step 10 is the counterpart that does open the
// bonus round, showing that the zero at step 9 comes from the gate.
TEST_F(CatchTest, AMarlinCaughtInTheTutorialsGoldFreeStepsOpensNoGoldenTime) {
    for (int step : {9, 10}) {
        SCOPED_TRACE(step);
        m_record->tutorial_state = step;
        m_record->isDoneTutorial = false;
        hooks.Clear();
        FishController& fish = MakeFish(13);
        Frames(1);
        fish.OnDie();
        // Outlasts the dying picture. With a shorter wait the count would be 0 at either step.
        Seconds(1.6);
        EXPECT_EQ(hooks.Count("onBonusMarlinUI"), step >= 10 ? 1 : 0);
    }
}

struct RelicCase {
    // Levels of the three relics, in the order SetRelics takes them; 0 stands for a relic that has
    // no effect here.
    int hunter, ancient, mystic;
    int kind;
    int expeditionCollection;  // of the kind
    int ancientTotal;
    // Expected Mystic Lure counters in the order shark, mermaid, marlin.
    std::array<int, 3> mystic_;
};

// A relic counts at exactly one level, not from that level up: Ancient Copper counts a marlin at 4
// but not at 3 or 5. The relics do not exclude one another, so a single catch can raise several
// counters.
TEST_F(CatchTest, CatchesCountTowardsTheRelicAtItsCountingLevel) {
    const RelicCase cases[] = {
        {2, 0, 0, 5, 1, 0, {0, 0, 0}},   // Hunter Crest 2: every catch into the collection
        {1, 0, 0, 5, 0, 0, {0, 0, 0}},   // another level: nothing
        {0, 4, 0, 13, 0, 1, {0, 0, 0}},  // Ancient Copper 4: marlins only
        {0, 4, 0, 12, 0, 0, {0, 0, 0}},
        {0, 0, 2, 9, 0, 0, {1, 0, 0}},   // Mystic Lure 2: shark, mermaid, marlin
        {0, 0, 2, 12, 0, 0, {0, 1, 0}},
        {0, 0, 2, 13, 0, 0, {0, 0, 1}},
        {0, 0, 3, 13, 0, 0, {0, 0, 0}},
        {3, 0, 0, 5, 0, 0, {0, 0, 0}},   // past its counting level: nothing
        {0, 3, 0, 13, 0, 0, {0, 0, 0}},
        {0, 5, 0, 13, 0, 0, {0, 0, 0}},
        {0, 0, 1, 9, 0, 0, {0, 0, 0}},
        {2, 4, 2, 13, 1, 1, {0, 0, 1}},  // all three at their counting levels: one marlin counts thrice
    };
    for (const RelicCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hunter << c.ancient << c.mystic << " kind " << c.kind);
        *m_record = GameData();
        // Replacing the record clears the counters of the case before and the step with them, so
        // the step has to be set after it.
        m_record->tutorial_state = 13;
        SetRelics(c.hunter, c.ancient, c.mystic);
        FishController& fish = MakeFish(c.kind);
        Frames(1);
        fish.OnDie();
        // No time passes after OnDie, so relic progress must be booked in that call and not at the
        // end of the clip.
        EXPECT_EQ(m_record->expedition_collection[static_cast<size_t>(c.kind)], c.expeditionCollection);
        EXPECT_EQ(m_record->ancientFishTotal, c.ancientTotal);
        EXPECT_EQ(m_record->mystic_fish_1st, c.mystic_[0]);
        EXPECT_EQ(m_record->mystic_fish_2nd, c.mystic_[1]);
        EXPECT_EQ(m_record->mystic_fish_3rd, c.mystic_[2]);
    }
}

// One marlin with all three relics at their counting levels tries to raise four counters already
// at the largest int. Each must stay put, because adding 1 would overflow a signed int, which is
// undefined behaviour.
TEST_F(CatchTest, ACatchOnCountsAtTheTopLeavesThemThere) {
    *m_record = GameData();
    m_record->tutorial_state = 13;
    SetRelics(2, 4, 2);  // every counter of a marlin counts
    GameVariables::FISH_COLLECTION[13] = INT_MAX;
    m_record->expedition_collection[13] = INT_MAX;
    m_record->ancientFishTotal = INT_MAX;
    m_record->mystic_fish_3rd = INT_MAX;
    // Made after the counters are filled, so that its single death meets all of them at the limit.
    FishController& fish = MakeFish(13);
    Frames(1);
    fish.OnDie();
    EXPECT_EQ(GameVariables::FISH_COLLECTION[13], INT_MAX);
    EXPECT_EQ(m_record->expedition_collection[13], INT_MAX);
    EXPECT_EQ(m_record->ancientFishTotal, INT_MAX);
    EXPECT_EQ(m_record->mystic_fish_3rd, INT_MAX);
}

// No frame runs between making a fish and checking it, so the sparkle has to be chosen while the
// fish is set up, from the relic levels at that moment. SetRelics must therefore come before
// MakeFish.
TEST_F(CatchTest, MysticLureMarksItsKindsWithSparkle) {
    SetRelics(0, 0, 1);
    FishController& shark = MakeFish(9);
    EXPECT_TRUE(shark.CoinParticle->activeSelf());
    FishController& marlin = MakeFish(13);
    EXPECT_TRUE(marlin.StarParticle->activeSelf());
    EXPECT_FALSE(marlin.CoinParticle->activeSelf());
    // Kind 4 is not one the relic marks, so it stays without sparkle even while the relic is held.
    FishController& plain = MakeFish(4);
    EXPECT_FALSE(plain.CoinParticle->activeSelf());

    // Without the relic a marlin still sparkles, but with coins. Level 1 swaps those for stars and
    // does not show both.
    SetRelics(0, 0, 0);
    FishController& marlin0 = MakeFish(13);
    EXPECT_TRUE(marlin0.CoinParticle->activeSelf());
    EXPECT_FALSE(marlin0.StarParticle->activeSelf());
}

}  // namespace
}  // namespace reef::test
