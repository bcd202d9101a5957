// The item stock: the starting counts a scene start sets, granting and using, the two index
// orders, the regeneration limit, the record kept in step with the manager, and damaged stored
// counts.

#include "CannonTestSupport.h"

#include "cannon/Item.h"
#include "cannon/ItemController.h"
#include "cannon/ItemManager.h"
#include "cannon/VipMemberManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>

#include <climits>

namespace reef::cannontest {
namespace {

// Counts and Stored list their values in the same order, bomb, bait, shock gun and regeneration
// steps, so manager and record can be compared directly. Shown leaves out the steps, which have no
// text.
class ItemManagerTest : public CannonFixture {
protected:
    /// An item manager with count texts, started (its first frame run).
    ItemManager& StartManager() {
        engine::GameObject* go = engine::GameObject::Create("ItemManager");
        // The loop runs over pointers to the members, so each assignment fills m_texts itself and
        // not a copy of the reference.
        for (engine::Ref<engine::Text>* text : {&m_texts[0], &m_texts[1], &m_texts[2]}) {
            engine::GameObject* t = engine::GameObject::CreateWith<engine::RectTransform>("Count", &go->transform());
            *text = &t->AddComponent<engine::Text>();
        }
        ItemManager& items = go->AddComponent<ItemManager>();
        // The texts must be attached before the frame below, because the manager starts in that
        // frame and writes its counts into them.
        items.BombCountText = m_texts[0];
        items.BaitCountText = m_texts[1];
        items.ShockGunCountText = m_texts[2];
        Frame();
        return items;
    }
    std::array<int, 4> Counts(const ItemManager& m) const {
        return {m.GetBombCount(), m.GetBaitCount(), m.GetShockGunCount(), m.GetCoinRegenCount()};
    }
    std::array<int, 4> Stored() const {
        return {data.current_bomb, data.current_bait, data.current_shockgun, data.current_gold_regen_count};
    }
    std::array<std::string, 3> Shown() const {
        return {m_texts[0]->text(), m_texts[1]->text(), m_texts[2]->text()};
    }

    // Each StartManager call replaces these, so Shown reads the texts of the manager started last.
    engine::Ref<engine::Text> m_texts[3];
};

TEST_F(ItemManagerTest, TheStartingCountsFollowThePlayHistoryTheTutorialAndTheLegacyData) {
    struct Case {
        const char* name;
        int played;
        bool changingData;
        bool doneTutorial;
        int tutorialStep;
        int tutorialEnabled;
        std::array<int, 4> stored;
        std::array<int, 4> expected;
    };
    // On a first play without legacy data the stored counts are replaced, by 0 with the tutorial
    // on and by 3 with it off. On a later play with the tutorial off and not done, each item is
    // raised to at least 3, so 1, 2, 7 becomes 3, 3, 7, and the regeneration steps go back to 0.
    // In the remaining cases the stored counts stay as they are.
    const Case cases[] = {
        {"first play, tutorial on: it hands out its own", 0, false, false, 0, 1, {5, 5, 5, 2}, {0, 0, 0, 0}},
        {"first play, tutorial off", 0, false, false, 0, 0, {5, 5, 5, 2}, {3, 3, 3, 0}},
        {"later play, tutorial off and not done: topped up to 3", 2, false, false, 0, 0, {1, 2, 7, 2}, {3, 3, 7, 0}},
        {"later play, tutorial off and done", 2, false, true, 0, 0, {1, 2, 7, 2}, {1, 2, 7, 2}},
        {"the finished flag decides, not the step", 2, false, true, 0, 0, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"the step never tops up on its own", 2, false, false, 13, 1, {0, 1, 2, 1}, {0, 1, 2, 1}},
        {"legacy data carried over on the first play", 0, true, false, 0, 1, {4, 0, 1, 1}, {4, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets every input again, because the record and the config are shared by all
        // cases and starting a manager writes to the record.
        data.game_played_count = c.played;
        data.isChangingData = c.changingData;
        data.isDoneTutorial = c.doneTutorial;
        data.tutorial_state = c.tutorialStep;
        config->configFish.IsTutorialEnabled = c.tutorialEnabled;
        data.current_bomb = c.stored[0];
        data.current_bait = c.stored[1];
        data.current_shockgun = c.stored[2];
        data.current_gold_regen_count = c.stored[3];
        ItemManager& items = StartManager();
        ASSERT_TRUE(items.IsStarted());
        EXPECT_EQ(Counts(items), c.expected);
        EXPECT_EQ(Stored(), c.expected) << "the record holds what the manager holds";
        EXPECT_EQ(Shown(), (std::array<std::string, 3>{std::to_string(c.expected[0]), std::to_string(c.expected[1]),
                                                      std::to_string(c.expected[2])}));
        // The manager is removed and a frame run before the next case, so two managers do not work
        // on the same record.
        engine::GameObject::Destroy(&items.gameObject());
        Frame();
    }
}

TEST_F(ItemManagerTest, DamagedStoredCountsAreClampedAndNeverAddItemsOrRaiseTheLimit) {
    // One value lies below the range, two lie above it and one is valid. The valid 5 must come
    // through unchanged, which shows that each count is clamped on its own.
    data.current_bomb = -4;
    data.current_bait = 2000000000;
    data.current_shockgun = 5;
    data.current_gold_regen_count = 1 << 30;
    ItemManager& items = StartManager();
    EXPECT_EQ(Counts(items), (std::array<int, 4>{0, ItemManager::kMaxCount, 5, ItemManager::kMaxCoinRegenCount}));
    items.UpdateCount(ItemIndex::kBait, 5);
    EXPECT_EQ(items.GetBaitCount(), ItemManager::kMaxCount) << "adding saturates instead of wrapping round";
    // The limit is the base plus 25 gold per step, so clamping the steps also bounds the limit.
    // Unclamped, 1 << 30 steps times 25 would not fit in an int.
    EXPECT_LE(items.GetCurrentLimitGoldRegen(), 200 + 25 * ItemManager::kMaxCoinRegenCount);
}

TEST_F(ItemManagerTest, GrantsAndUsesGoToTheRecordAndTheTextsInTheRecordsOrder) {
    ItemManager& items = StartManager();
    // The expected values are built on the counts after the start, because the starting rules may
    // already have changed what the record held.
    const std::array<int, 4> start = Counts(items);
    items.UpdateCount(ItemIndex::kBomb, 2);
    items.UpdateCount(ItemIndex::kBait, 3);
    items.UpdateCount(ItemIndex::kShockGun, 4);
    items.UpdateCount(ItemIndex::kCoinRegen, 1);
    // An index without a count must change nothing, which the comparison of all four values below
    // confirms.
    items.UpdateCount(7, 50);  // names no count
    const std::array<int, 4> expected{start[0] + 2, start[1] + 3, start[2] + 4, start[3] + 1};
    EXPECT_EQ(Counts(items), expected);
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Shown()[1], std::to_string(expected[1]));
    // The item indices 0, 1 and 2 stand for bomb, bait and shock gun, the same order as the first
    // three entries of expected.
    for (int index : {0, 1, 2}) EXPECT_EQ(items.GetCountItem(index), expected[static_cast<size_t>(index)]);
    EXPECT_EQ(items.GetCountItem(3), 0) << "the regeneration steps are not an item";
}

// Expedition index 1 is the shock gun and 2 the bait, while the record has them the other way
// round. Passing an expedition index straight to UpdateCount would grant the wrong item, so it has
// to be translated first.
TEST_F(ItemManagerTest, ExpeditionRewardsUseTheirOwnOrder) {
    static_assert(RecordIndexOfExpeditionItem(ExpeditionItem::kBomb) == ItemIndex::kBomb);
    static_assert(RecordIndexOfExpeditionItem(ExpeditionItem::kShockGun) == ItemIndex::kShockGun);
    static_assert(RecordIndexOfExpeditionItem(ExpeditionItem::kBait) == ItemIndex::kBait);
    // An index outside the three items translates to -1, which names no count, so a reward with
    // such an index adds nothing.
    static_assert(RecordIndexOfExpeditionItem(3) == -1 && RecordIndexOfExpeditionItem(-1) == -1);
    struct Case {
        int expeditionIndex;
        std::array<int, 3> added;  // bomb, bait, shock gun
    };
    for (const Case& c : {Case{0, {5, 0, 0}}, Case{1, {0, 0, 5}}, Case{2, {0, 5, 0}}, Case{3, {0, 0, 0}}}) {
        SCOPED_TRACE(c.expeditionIndex);
        ItemManager& items = StartManager();
        const std::array<int, 4> before = Counts(items);
        items.UpdateCountByExpedition(c.expeditionIndex, 5);
        // Differences are compared, not totals, because each newly started manager may begin with
        // other counts.
        EXPECT_EQ(items.GetBombCount() - before[0], c.added[0]);
        EXPECT_EQ(items.GetBaitCount() - before[1], c.added[1]);
        EXPECT_EQ(items.GetShockGunCount() - before[2], c.added[2]);
        engine::GameObject::Destroy(&items.gameObject());
        Frame();
    }
}

TEST_F(ItemManagerTest, TheRegenerationLimitComesFromTheShopTableAndTheSteps) {
    config->configShop.BaseCoinRegenLimit = 200;
    config->configShop.CoinRegenUpgradePerCount = 25;
    data.current_gold_regen_count = 2;
    ItemManager& items = StartManager();
    // Two steps of 25 on a base of 200 give 250, and the next limit counts one step more, 275.
    EXPECT_EQ(items.GetCurrentLimitGoldRegen(), 250);
    EXPECT_EQ(items.GetNextLimitGoldRegen(), 275);
    struct Case {
        int gold;
        bool available;
        int difference;
    };
    // Regeneration is available while the gold is below the limit, and the difference is what is
    // missing up to it. At 249 one gold is missing; at exactly 250 regeneration stops, and for 900
    // the difference is 0 and not -650.
    for (const Case& c : {Case{0, true, 250}, Case{249, true, 1}, Case{250, false, 0}, Case{900, false, 0}}) {
        SCOPED_TRACE(c.gold);
        data.current_gold = c.gold;
        EXPECT_EQ(items.CheckRegenAvailable(), c.available);
        EXPECT_EQ(items.GetDifferenceGold(), c.difference);
    }
}

TEST_F(ItemManagerTest, TheRegenerationLimitStopsAtTheTopOfItsRange) {
    // Only 100 is left below INT_MAX, so a single step of 1000000 already passes the top and the
    // sum has to saturate.
    config->configShop.BaseCoinRegenLimit = INT_MAX - 100;
    config->configShop.CoinRegenUpgradePerCount = 1000000;
    data.current_gold_regen_count = ItemManager::kMaxCoinRegenCount;
    // Negative gold makes the difference overflow as well: INT_MAX less -5 lies beyond an int, so
    // this result is held at INT_MAX too.
    data.current_gold = -5;
    ItemManager& items = StartManager();
    EXPECT_EQ(items.GetCurrentLimitGoldRegen(), INT_MAX);
    EXPECT_EQ(items.GetNextLimitGoldRegen(), INT_MAX);
    EXPECT_TRUE(items.CheckRegenAvailable());
    EXPECT_EQ(items.GetDifferenceGold(), INT_MAX);
    // The record computes its own regeneration values, so they must stop at the same top as the
    // manager's limits.
    EXPECT_EQ(data.GetCurrentCoinRegenValue(), INT_MAX);
    EXPECT_EQ(data.GetCoinRegenValue(), INT_MAX);
}

TEST_F(ItemManagerTest, AShopPurchaseIsReportedAndAnAdvertisementsGiftIsNot) {
    ItemManager& items = StartManager();
    const int before = items.GetBaitCount();
    // A bool as second argument selects a different overload from the int amount: it adds one item
    // and tells whether to report a purchase. Writing 1 in place of true would choose the amount
    // overload.
    items.UpdateCount(ItemIndex::kBait, false);
    EXPECT_EQ(items.GetBaitCount(), before + 1);
    EXPECT_TRUE(analytics->Named("track_booster").empty());
    items.UpdateCount(ItemIndex::kBait, true);
    EXPECT_EQ(items.GetBaitCount(), before + 2);
    // A purchase sends two events, one for the item gained and one for the currency spent. Exactly
    // one of each shows that the gift before it sent neither.
    ASSERT_EQ(analytics->Named("track_booster").size(), 1u);
    EXPECT_TRUE(analytics->Named("track_booster")[0].Has("item_name=fishing_bait"));
    ASSERT_EQ(analytics->Named("track_soft_currency").size(), 1u);
    EXPECT_TRUE(analytics->Named("track_soft_currency")[0].Has("value=8"));
}

TEST_F(ItemManagerTest, ACountChangedInTheRecordIsTakenIntoTheManagerBeforeTheNextUse) {
    ItemManager& items = StartManager();
    items.UpdateCount(ItemIndex::kBomb, 2);
    const int held = items.GetBombCount();
    // A gift pays bombs into the record directly, then asks for the count to be shown.
    data.AddMoreItem(ItemIndex::kBomb, 5);
    // The manager holds its own copy of the count, and this call takes the record's value into it
    // before showing it.
    items.UpdateBombCountTextInGame();
    EXPECT_EQ(Shown()[0], std::to_string(held + 5));
    // The use starts from the refreshed copy: held + 5 - 1 is held + 4. With a stale copy, held -
    // 1 would be written over the gift.
    items.UpdateCount(ItemIndex::kBomb, -1);  // a use
    EXPECT_EQ(data.current_bomb, held + 4) << "the gift is not lost by the next use";

    data.AddMoreItem(ItemIndex::kShockGun, 3);
    data.AddMoreItem(ItemIndex::kBait, 1);
    // This call refreshes the copies of the items together, so shock guns and bait paid into the
    // record are both picked up.
    items.UpdateAllItemCount();
    EXPECT_EQ(items.GetShockGunCount(), data.current_shockgun);
    EXPECT_EQ(items.GetBaitCount(), data.current_bait);
}

TEST_F(ItemManagerTest, TheVipBoosterAddsTwoOfEachItemToTheRegisteredManager) {
    VipMemberManager vip;
    // This must come before StartManager, as starting the manager is what makes it available to
    // the service lookup.
    EXPECT_THROW(vip.BoosterVip(), ServiceNotAvailableError) << "no item manager in the scene";
    ItemManager& items = StartManager();
    const std::array<int, 4> before = Counts(items);
    vip.BoosterVip();
    // The regeneration steps at index 3 stay as they were, because they are not an item.
    EXPECT_EQ(Counts(items), (std::array<int, 4>{before[0] + 2, before[1] + 2, before[2] + 2, before[3]}));
    EXPECT_EQ(Stored(), Counts(items));
}

}  // namespace
}  // namespace reef::cannontest

namespace reef::cannontest {
namespace {

TEST_F(ItemManagerTest, AButtonWhoseItemIsNoItemIsASceneErrorAtItsStart) {
    engine::GameObject* go = engine::GameObject::Create("Button");
    ItemController& button = go->AddComponent<ItemController>();
    // The cast produces a value outside the enum, as a badly set up scene could. It is assigned
    // before the first frame because the check runs when the button starts, not on assignment.
    button.item = static_cast<Item>(5);
    Frame();
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "item button with item 5"));
    EXPECT_FALSE(button.isReady) << "it never becomes usable";
    m_log.Clear();  // the error this test asked for
}

}  // namespace
}  // namespace reef::cannontest
