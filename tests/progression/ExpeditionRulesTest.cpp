// The rules the expedition screen and the readiness dot share: readiness of each relic at each
// level (the collection rule included), the dot's stage gates, what each upgrade pays, the digit
// groups of the reward dialog, and configuration tables too short for their relic.

#include "progression/ExpeditionCheck.h"
#include "progression/ExpeditionRelics.h"

#include "data/DataTestSupport.h"
#include "data/ExpeditionConfig.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reef {
namespace {

// Exactly what each next level needs in the shipped tables, for the relic at `level`.
Wallet Exactly(int gold, int shells, int stage, int coinLimit = 0, int ancientFish = 0) {
    Wallet w;
    w.gold = gold;
    w.shells = shells;
    w.stage = stage;
    w.coinLimit = coinLimit;
    w.ancientFish = ancientFish;
    return w;
}

// Parentheses matter here: they make fourteen counters of 10, while braces would make a two-entry
// vector holding 14 and 10.
std::vector<int> FullCollection() { return std::vector<int>(14, 10); }

// Ten is a minimum for each of the first fourteen counters, not an exact count: 250 passes and a
// single 9 fails. An array that is too short is incomplete even if it holds nothing but tens.
TEST(ExpeditionRules, CollectionIsCompleteOnlyWithAllFourteenAtTen) {
    std::vector<int> oneShort = FullCollection();
    // The last counter is the short one, so a check that stopped at index 12 would wrongly pass
    // this case.
    oneShort[13] = 9;
    std::vector<int> more = FullCollection();
    more.push_back(0);  // a longer saved array: the first 14 count
    const struct {
        std::vector<int> collection;
        bool complete;
    } cases[] = {
        {{}, false}, {std::vector<int>(13, 10), false}, {oneShort, false}, {FullCollection(), true}, {more, true},
        {std::vector<int>(14, 250), true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsCollectionComplete(c.collection), c.complete) << c.collection.size();
}

// The step up from level n is priced by entry n + 1 of the cost tables: at level 1 the gold needed
// is GoldCost[2], 3000. The near misses are one unit short (999 gold, 29 shells, stage 19), which
// pins each limit as "at least". Level 3 is the top and refuses even a rich wallet.
TEST(ExpeditionRules, HunterCrestReadinessByLevel) {
    struct Case {
        int level;
        Wallet wallet;
        bool complete;
        bool ready;
    };
    const Case cases[] = {
        {0, Exactly(1000, 0, 1), false, true},
        {0, Exactly(999, 0, 20), false, false},
        {1, Exactly(3000, 30, 20), false, true},
        {1, Exactly(3000, 29, 20), false, false},
        {1, Exactly(3000, 30, 19), false, false},
        // Level 2 also needs the whole collection, whatever the catches table says.
        {2, Exactly(5000, 50, 25), false, false},
        {2, Exactly(5000, 50, 25), true, true},
        {2, Exactly(4999, 50, 25), true, false},
        {3, Exactly(99999, 999, 99), true, false},
    };
    for (const Case& c : cases) {
        // A fresh relic for each case carries the built-in tables and no level from the case
        // before.
        HunterCrest relic;
        relic.SetLevel(c.level);
        Wallet w = c.wallet;
        w.collectionComplete = c.complete;
        EXPECT_EQ(relic.Ready(w), c.ready) << "level " << c.level << " gold " << w.gold << " shells " << w.shells
                                           << " stage " << w.stage << " complete " << c.complete;
    }
}

// Stage 1 is enough for every step of this relic. The demands grow in other ways: gold alone at
// level 0, shells from 1, a coin limit from 2 (250 passes, 249 does not) and five fish at 4. Level
// 5 is the top.
TEST(ExpeditionRules, AncientCopperReadinessByLevel) {
    struct Case {
        int level;
        Wallet wallet;
        bool ready;
    };
    const Case cases[] = {
        {0, Exactly(1000, 0, 1), true},
        {1, Exactly(2000, 20, 1), true},
        {1, Exactly(2000, 19, 1), false},
        {2, Exactly(3000, 30, 1, 250), true},
        {2, Exactly(3000, 30, 1, 249), false},
        {3, Exactly(4000, 40, 1, 300), true},
        {4, Exactly(5000, 50, 1, 500, 5), true},
        {4, Exactly(5000, 50, 1, 500, 4), false},  // five marlins caught at level 4
        {5, Exactly(99999, 999, 99, 9999, 99), false},
    };
    for (const Case& c : cases) {
        AncientCopper relic;
        relic.SetLevel(c.level);
        EXPECT_EQ(relic.Ready(c.wallet), c.ready) << "level " << c.level;
    }
}

// Gold pays for the first two steps, then the three fish counters take its place. They are judged
// one by one: a single counter at 9 refuses the upgrade although the shells are there.
TEST(ExpeditionRules, MysticLureReadinessByLevel) {
    struct Case {
        int level;
        Wallet wallet;
        std::array<int, 3> fish;
        bool ready;
    };
    const Case cases[] = {
        {0, Exactly(1000, 0, 1), {0, 0, 0}, true},
        {1, Exactly(3000, 30, 1), {0, 0, 0}, true},
        {1, Exactly(2999, 30, 1), {0, 0, 0}, false},
        // From level 2: shells and ten of each of the three fish; no gold at all.
        {2, Exactly(0, 50, 1), {10, 10, 10}, true},
        {2, Exactly(0, 50, 1), {10, 9, 10}, false},
        {2, Exactly(0, 49, 1), {10, 10, 10}, false},
        {3, Exactly(99999, 999, 99), {99, 99, 99}, false},
    };
    for (const Case& c : cases) {
        MysticLure relic;
        relic.SetLevel(c.level);
        Wallet w = c.wallet;
        w.mysticFish = c.fish;
        EXPECT_EQ(relic.Ready(w), c.ready) << "level " << c.level;
    }
    MysticLure relic;
    // At level 2 the next step belongs to index 3, so the 500 below sits exactly where a plain
    // table lookup would find it.
    relic.SetLevel(2);
    relic.GoldCost[3] = 500;  // a table asking gold for the last step is not charged
    EXPECT_EQ(relic.NextGold(), 0);
}

// UpgradeReward is asked while the relic still holds its old level, and the amount comes from the
// entry one above: the Ancient Copper at 3 pays Reward[4], 4400 gold. Asking after the level is
// raised would give the following step's prize.
TEST(ExpeditionRules, UpgradeRewardsByOldLevel) {
    struct Case {
        int relic, level;
        RelicReward reward;
    };
    const Case cases[] = {
        {kHunterCrestRelic, 0, {kRewardBombs, 1, true}},
        {kHunterCrestRelic, 1, {kRewardGold, 2500, true}},
        {kHunterCrestRelic, 2, {kRewardShells, 40, true}},
        {kAncientCopperRelic, 0, {kRewardBombs, 1, true}},
        {kAncientCopperRelic, 1, {kRewardBombs, 1, true}},
        {kAncientCopperRelic, 2, {kRewardGold, 2500, true}},
        {kAncientCopperRelic, 3, {kRewardGold, 4400, true}},
        {kAncientCopperRelic, 4, {kRewardShells, 35, true}},
        {kMysticLureRelic, 0, {kRewardBombs, 1, true}},
        {kMysticLureRelic, 1, {kRewardGold, 1750, true}},
        {kMysticLureRelic, 2, {kRewardShells, 40, true}},
    };
    for (const Case& c : cases) {
        RelicReward r;
        if (c.relic == kHunterCrestRelic) {
            HunterCrest h;
            h.SetLevel(c.level);
            r = h.UpgradeReward();
        } else if (c.relic == kAncientCopperRelic) {
            AncientCopper a;
            a.SetLevel(c.level);
            r = a.UpgradeReward();
        } else {
            MysticLure m;
            m.SetLevel(c.level);
            r = m.UpgradeReward();
        }
        // Comparing field by field lets a failure name the part that differs, next to the relic id
        // and level.
        EXPECT_EQ(r.kind, c.reward.kind) << c.relic << "/" << c.level;
        EXPECT_EQ(r.amount, c.reward.amount) << c.relic << "/" << c.level;
        EXPECT_EQ(r.opensDialog, c.reward.opensDialog) << c.relic << "/" << c.level;
    }
    // A 0 entry: the Hunter Crest still opens its dialog, the others none.
    HunterCrest h;
    // With zeros throughout, the result does not depend on which entry the fresh relic reads.
    h.Reward = {0, 0, 0, 0};
    EXPECT_TRUE(h.UpgradeReward().opensDialog);
    MysticLure m;
    m.Reward = {0, 0, 0, 0};
    EXPECT_FALSE(m.UpgradeReward().opensDialog);
    AncientCopper a;
    // Six entries, because this relic has five steps and entry 0 belongs to no upgrade.
    a.Reward = {0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(a.UpgradeReward().opensDialog);
}

// The group is the number of digits shown, and 0 means that none fits. Bombs are cut to their
// first two digits, 345 giving "34"; gold fits with four or five digits; shells are padded to two,
// 5 giving "05", and fit up to three. An unknown kind or a negative amount gives 0.
TEST(ExpeditionRules, RewardDigitGroups) {
    const struct {
        int kind, amount, group;
        const char* digits;
    } cases[] = {
        {kRewardBombs, 1, 1, "1"},     {kRewardBombs, 12, 2, "12"},    {kRewardBombs, 345, 2, "34"},
        {kRewardGold, 999, 0, ""},     {kRewardGold, 2500, 4, "2500"}, {kRewardGold, 88000, 5, "88000"},
        {kRewardGold, 123456, 0, ""},  {kRewardShells, 5, 2, "05"},    {kRewardShells, 35, 2, "35"},
        {kRewardShells, 140, 3, "140"}, {kRewardShells, 1400, 0, ""},  {7, 12, 0, ""},
        {kRewardGold, -2500, 0, ""},
    };
    for (const auto& c : cases) {
        const RewardDigits d = DigitsFor(c.kind, c.amount);
        EXPECT_EQ(d.group, c.group) << c.kind << ":" << c.amount;
        // With group 0 the digits are left unchecked, so a caller should look at the group first.
        if (d.group > 0) {
            EXPECT_EQ(d.digits, c.digits) << c.kind << ":" << c.amount;
        }
    }
}

TEST(ExpeditionRules, EmblemTiers) {
    const int hunter[] = {0, 1, 2, 3};
    // Six levels share four tiers: 1 and 2 both give tier 1, 4 and 5 both give tier 3.
    const int ancient[] = {0, 1, 1, 2, 3, 3};
    for (int level = 0; level <= 3; ++level) {
        EXPECT_EQ(EmblemTier(kHunterCrestRelic, level), hunter[level]);
        EXPECT_EQ(EmblemTier(kMysticLureRelic, level), hunter[level]);
    }
    for (int level = 0; level <= 5; ++level) EXPECT_EQ(EmblemTier(kAncientCopperRelic, level), ancient[level]);
}

// A table that is too short is dropped as a whole, so the 10 and 20 of the gold table are not used
// either, while a longer one is cut to the four entries that levels 0 to 3 need. Each table is
// judged by itself: this relic ends up with built-in gold and configured shells.
TEST(ExpeditionRules, ShortTablesKeepTheBuiltInOnesAndLevelsAreClamped) {
    ExpeditionConfig config;
    config.hunter_coin_requirement = {0, 10, 20};  // one level short
    config.hunter_shell_requirement = {0, 1, 2, 3, 4};  // longer: the first four count
    config.ancient_coin_requirement = {0, 5, 5, 5, 5, 5};
    HunterCrest hunter(config);
    EXPECT_EQ(hunter.GoldCost, (std::vector<int>{0, 1000, 3000, 5000}));
    EXPECT_EQ(hunter.ShellCost, (std::vector<int>{0, 1, 2, 3}));
    AncientCopper ancient(config);
    EXPECT_EQ(ancient.GoldCost, (std::vector<int>{0, 5, 5, 5, 5, 5}));
    EXPECT_EQ(ancient.Reward, (std::vector<int>{0, 1, 1, 2500, 4400, 35})) << "ancient_reward is never read";

    hunter.SetLevel(9);
    EXPECT_EQ(hunter.Level, 3);
    // This wallet could pay any listed price, so the top level alone must refuse. The four-entry
    // tables have no index 4 to take a next price from.
    EXPECT_FALSE(hunter.Ready(Exactly(1 << 30, 1 << 30, 999)));
    ancient.SetLevel(-2);
    EXPECT_EQ(ancient.Level, 0);
}

// ---- the readiness dot -------------------------------------------------------------------------

class ReadinessDotTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        m_config = std::make_unique<FirebaseRemoteConfigManager>();
        m_config->configExpedition.isExpeditionEnabled = 1;
        // The registry receives a bare pointer; the fixture's unique_ptr remains the owner.
        ServiceManager::AddService<FirebaseRemoteConfigManager>(m_config.get());
        engine::PlayerPrefs::SetInt("HunterLevel", 0);  // relic levels readable
    }
    std::unique_ptr<FirebaseRemoteConfigManager> m_config;
    GameData record;
};

// Each relic can light the dot from its own stage on: the Hunter Crest at 7, the Ancient Copper at
// 9, the Mystic Lure at 11. Later rows put the earlier relics at their highest level, 3 and 5, so
// that they cannot answer for the one being tested. 1000 gold is exactly the price of a first
// step.
TEST_F(ReadinessDotTest, NothingIsReadyUpToStageSixAndEachRelicFromItsTab) {
    struct Case {
        int stage;
        int hunter, ancient, mystic;
        int gold, shells;
        bool ready;
    };
    const Case cases[] = {
        {6, 0, 0, 0, 99999, 999, false},  // rich, but the expedition is closed
        {7, 0, 0, 0, 1000, 0, true},      // the Hunter Crest from stage 7
        {8, 3, 0, 0, 1000, 0, false},     // Hunter Crest done; the Ancient Copper waits for stage 9
        {9, 3, 0, 0, 1000, 0, true},
        {10, 3, 5, 0, 1000, 0, false},    // the Mystic Lure waits for stage 11
        {11, 3, 5, 0, 1000, 0, true},
        {11, 3, 5, 3, 99999, 999, false},  // everything at its highest
    };
    for (const Case& c : cases) {
        record = GameData();
        // The record's level is the player's stage, which the gates compare; relic levels have
        // their own fields.
        record.level = c.stage;
        record.current_gold = c.gold;
        record.current_shell = c.shells;
        record.hunterLevel = c.hunter;
        record.ancientLevel = c.ancient;
        record.mysticLevel = c.mystic;
        EXPECT_EQ(ExpeditionCheck::CheckReady(record, m_config->configExpedition), c.ready) << "stage " << c.stage;
    }
}

// Stage 30, 5000 gold and 50 shells cover the Hunter Crest's last step, and the other two relics
// are at their highest, so the dot depends on the collection alone.
TEST_F(ReadinessDotTest, HunterCrestAtTwoWaitsForTheLastCollectionCounter) {
    record.level = 30;
    record.current_gold = 5000;
    record.current_shell = 50;
    record.hunterLevel = 2;
    record.ancientLevel = 5;
    record.mysticLevel = 3;
    record.expedition_collection = FullCollection();
    record.expedition_collection[4] = 9;
    EXPECT_FALSE(ExpeditionCheck::CheckReady(record, m_config->configExpedition));
    // One more catch takes counter 4 from 9 to 10, which completes the collection and lights the
    // dot with nothing else changed.
    record.UpdateExpeditionCollection(4);
    EXPECT_TRUE(ExpeditionCheck::CheckReady(record, m_config->configExpedition));
}

}  // namespace
}  // namespace reef
