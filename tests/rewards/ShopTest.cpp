// The shop: its tabs, and the items tab's purchases for shells and by advertisement, with the
// prices it charges and reports, the buy button's state and the conversion counts.

#include "cannon/CannonTestSupport.h"

#include "cannon/ItemManager.h"
#include "data/CommittedStore.h"
#include "data/DataFieldId.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/ShopController.h"
#include "rewards/ShopItemManager.h"
#include "shell/GoldLedger.h"

#include <functional>

namespace reef::cannontest {
namespace {

// Fixture with a running scene, a started item manager and a cleared ledger. The items tab is
// built only on request, so a test can set the shells first and see what the tab shows when it
// opens.
class ShopTest : public CannonFixture {
protected:
    void SetUp() override {
        CannonFixture::SetUp();
        // Lets the gold credited to the shop account be checked as a total, such as the 100 of one
        // regeneration advertisement.
        GoldLedger::Run().Clear();
        StartScene();
        engine::GameObject* go = engine::GameObject::Create("ItemManager");
        items = &go->AddComponent<ItemManager>();
        // The manager needs a frame to start. The check after it stops the test early, because the
        // tests read and change this manager's counts.
        Frame();
        ASSERT_TRUE(items->IsStarted());
    }

    engine::Text& NewText(engine::Transform& parent) {
        engine::GameObject* t = engine::GameObject::CreateWith<engine::RectTransform>("Text", &parent);
        return t->AddComponent<engine::Text>();
    }
    /// The items tab on its panel, shown.
    ShopItemManager& OpenItemsTab() {
        panel = engine::GameObject::CreateWith<engine::RectTransform>("ItemsPanel", &canvas->transform());
        // Inactive while the component is added and its texts and button are assigned, and
        // activated only afterwards, so the tab comes up with its fields filled.
        panel->SetActive(false);
        ShopItemManager& shop = panel->AddComponent<ShopItemManager>();
        shop.CountText = &NewText(panel->transform());
        shop.CurrentLimitText = &NewText(panel->transform());
        shop.NextLimitText = &NewText(panel->transform());
        shop.PriceText = &NewText(panel->transform());
        engine::GameObject* buy = engine::GameObject::CreateWith<engine::RectTransform>("Buy", &panel->transform());
        buy->AddComponent<engine::Image>();
        shop.BuyButton = &buy->AddComponent<engine::Button>();
        // Stands in for the advertisement: it shows nothing and only keeps the two callbacks. An
        // empty adWatched after a press therefore means that no advertisement was asked for. A new
        // show replaces the callbacks of the last one.
        shop.ShowRewarded = [this](std::function<void()> watched, std::function<void()> failed) {
            adWatched = std::move(watched);
            adFailed = std::move(failed);
        };
        panel->SetActive(true);
        Frame();
        return shop;
    }
    // Sets the saved count and has the controller take up the new total. The tests then open the
    // tab, call SetPrice or choose an entry before they look at the buy button.
    void SetShells(int shells) {
        data.current_shell = shells;
        main->SetShellTotal();
    }
    // Counts over the whole test so far, so the loops below compare running totals and not the
    // effect of a single press.
    int ReportedCount(const std::string& name) const { return static_cast<int>(analytics->Named(name).size()); }

    ItemManager* items = nullptr;
    engine::GameObject* panel = nullptr;
    std::function<void()> adWatched, adFailed;
};

TEST_F(ShopTest, TheBuyButtonIsLitExactlyWhenTheShellsReachThePrice) {
    // One shell short of the first entry's price of 40, to test the lower side of the edge.
    SetShells(39);
    ShopItemManager& shop = OpenItemsTab();
    // The position in the table is the entry's index. The other tests rely on these four prices.
    EXPECT_EQ(shop.PriceTag, (std::array<int, 4>{40, 8, 8, 10}));
    EXPECT_EQ(shop.CurrentIndex, 0);
    EXPECT_EQ(shop.PriceText->text(), "40 Buy");
    EXPECT_FALSE(shop.BuyButton->interactable());
    const int bombs = items->GetBombCount();
    // Called directly, past the unlit button, so the purchase has to check the shells by itself.
    shop.OnBtnBuy();  // not enough: nothing
    EXPECT_EQ(items->GetBombCount(), bombs);
    EXPECT_EQ(data.current_shell, 39);

    SetShells(40);
    // The shells changed while the tab was open, and this brings the button's state up to date
    // with them.
    shop.SetPrice();
    EXPECT_TRUE(shop.BuyButton->interactable());
    shop.OnBtnBuy();
    // A price equal to the shells is enough: 40 - 40 leaves 0, and the purchase itself then turns
    // the button off again.
    EXPECT_EQ(data.current_shell, 0);
    EXPECT_EQ(items->GetBombCount(), bombs + 1);
    // The manager's count and the saved count must move together, or the item would be lost at the
    // next start.
    EXPECT_EQ(data.current_bomb, bombs + 1);
    EXPECT_FALSE(shop.BuyButton->interactable());
    EXPECT_EQ(shop.CountText->text(), "Current count: " + std::to_string(bombs + 1));
    // The shells taken are the price reported.
    const std::vector<cannontest::Reported> spent = analytics->Named("track_soft_currency");
    ASSERT_FALSE(spent.empty());
    EXPECT_TRUE(spent.back().Has("value=40"));
}

TEST_F(ShopTest, EachEntryChargesReportsAndCommitsItsOwnPrice) {
    struct Case {
        int index;
        int price;
        // A pointer to the member lets each row name the counter that its entry must raise, so one
        // loop body serves all four.
        int ItemManager::*count;
        DataFieldId key;
    };
    const Case cases[] = {{0, 40, &ItemManager::BombCount, DataFieldId::CurrentBomb},
                          {1, 8, &ItemManager::BaitCount, DataFieldId::CurrentBait},
                          {2, 8, &ItemManager::ShockGunCount, DataFieldId::CurrentShockGun},
                          {3, 10, &ItemManager::CoinRegenCount, DataFieldId::CoinRegen}};
    ShopItemManager& shop = OpenItemsTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SetShells(100);
        // The test does not save again after the purchase, so the new values read from the file
        // below must have been committed by OnBtnBuy itself.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        shop.SetIndex(c.index);
        const int before = items->*c.count;
        shop.OnBtnBuy();
        // For the bait entry this is 100 - 8 = 92. The same price must then appear in the report
        // and in the saved shells.
        EXPECT_EQ(data.current_shell, 100 - c.price);
        EXPECT_EQ(items->*c.count, before + 1);
        EXPECT_TRUE(analytics->Named("track_soft_currency").back().Has("value=" + std::to_string(c.price)));
        // A process killed now comes back with the item and without its shells, both at once.
        auto saved = test::CommittedPrefs(PrefsFile());
        // Read from the file and not from memory. Item and shells are both checked, since one
        // without the other would mean a free item or a lost payment.
        EXPECT_EQ(saved[std::string(ToKey(c.key))], engine::PrefValue(before + 1));
        EXPECT_EQ(saved[std::string(ToKey(DataFieldId::CurrentShell))], engine::PrefValue(100 - c.price));
    }
}

TEST_F(ShopTest, AFullStockIsNotSold) {
    struct Case {
        int index;
        int ItemManager::*count;
        int full;
    };
    // The regeneration entry has a maximum of its own, apart from the one shared by the bomb and
    // the shock gun. The bait entry has no row here.
    const Case cases[] = {{0, &ItemManager::BombCount, ItemManager::kMaxCount},
                          {2, &ItemManager::ShockGunCount, ItemManager::kMaxCount},
                          {3, &ItemManager::CoinRegenCount, ItemManager::kMaxCoinRegenCount}};
    ShopItemManager& shop = OpenItemsTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The count is written straight into the manager. Choosing the entry afterwards is what
        // makes the tab look at it.
        items->*c.count = c.full;
        SetShells(100);
        shop.SetIndex(c.index);
        EXPECT_FALSE(shop.CanBuy());
        EXPECT_FALSE(shop.BuyButton->interactable());
        // There are shells enough for any entry, so only the full stock can stop this direct call.
        shop.OnBtnBuy();
        EXPECT_EQ(data.current_shell, 100) << "nothing to add, nothing charged";
        EXPECT_EQ(items->*c.count, c.full);
    }
}

TEST_F(ShopTest, TheRegenerationStepRaisesBothLimitsAndItsAdvertisementGivesGoldInstead) {
    ShopItemManager& shop = OpenItemsTab();
    SetShells(50);
    shop.SetIndex(3);
    // Both limits are read before the purchase, because one step must move the two of them by the
    // same amount.
    const int current = items->GetCurrentLimitGoldRegen();
    const int next = items->GetNextLimitGoldRegen();
    // This entry shows its two limits in place of a count, so the count text must be hidden.
    EXPECT_FALSE(shop.CountText->gameObject().activeSelf());
    EXPECT_EQ(shop.CurrentLimitText->text(), "Current limit: " + std::to_string(current));
    EXPECT_EQ(shop.NextLimitText->text(), "Next limit: " + std::to_string(next));
    EXPECT_EQ(shop.PriceText->text(), "10 Buy");
    shop.OnBtnBuy();
    EXPECT_EQ(items->GetCurrentLimitGoldRegen(), current + items->CoinRegenUpgradePerCount);
    EXPECT_EQ(shop.NextLimitText->text(), "Next limit: " + std::to_string(next + items->CoinRegenUpgradePerCount));

    const int gold = data.current_gold;
    const int limit = items->GetCurrentLimitGoldRegen();
    shop.OnBtnFreeAd();
    ASSERT_TRUE(adWatched);
    // Plays the part of an advertisement watched to its end.
    adWatched();
    EXPECT_EQ(data.current_gold, gold + 100);
    // The free way pays 100 gold and must leave the limit alone, unlike the purchase above, which
    // raised it.
    EXPECT_EQ(items->GetCurrentLimitGoldRegen(), limit);
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kShop), 100);
    EXPECT_EQ(ReportedCount("conversion_buy_coin_regeneration_with_ad"), 1);

    // Both languages show the same next limit.
    GameVariables::LANGUAGE = GameVariables::VIETNAMESE;
    shop.SetIndex(3);
    // Choosing the entry again rewrote the texts in the new language. The number comes from the
    // manager, so only the words may differ from the English text.
    EXPECT_EQ(shop.NextLimitText->text(),
              "Giới hạn tiếp theo: " + std::to_string(items->GetNextLimitGoldRegen()));
    EXPECT_EQ(shop.PriceText->text(), "10 Mua");
}

TEST_F(ShopTest, TheAdvertisementPaysTheEntryChosenWhenItWasAskedForAndOnlyOnce) {
    ShopItemManager& shop = OpenItemsTab();
    shop.SetIndex(1);
    const int baits = items->GetBaitCount();
    const int bombs = items->GetBombCount();
    shop.OnBtnFreeAd();
    ASSERT_TRUE(adWatched);
    // A copy is kept because adWatched is emptied next, and this outcome is delivered only after
    // the second press and the change of entry.
    auto watched = adWatched;
    // A second press while the advertisement runs asks for nothing.
    adWatched = nullptr;
    shop.OnBtnFreeAd();
    EXPECT_FALSE(adWatched);
    shop.SetIndex(0);  // the player looks at another entry meanwhile
    watched();
    // Entry 1 was chosen at the press and entry 0 is chosen now. The bait rises and the bomb does
    // not, so the entry is fixed when the advertisement is asked for.
    EXPECT_EQ(items->GetBaitCount(), baits + 1);
    EXPECT_EQ(items->GetBombCount(), bombs);
    watched();  // a late second outcome pays nothing
    EXPECT_EQ(items->GetBaitCount(), baits + 1);

    // A failed advertisement gives nothing and the button works again.
    shop.OnBtnFreeAd();
    ASSERT_TRUE(adFailed);
    adFailed();
    // Entry 0 is still the chosen one, so the bomb is the item that a mistaken payment would give.
    EXPECT_EQ(items->GetBombCount(), bombs);
    EXPECT_TRUE(shop.CanClaimFree());
}

TEST_F(ShopTest, ConversionsCountTheTenthPurchaseAndTheShellAndAdvertisementMilestones) {
    ShopItemManager& shop = OpenItemsTab();
    // The advertisement milestones are checked against this saved count, so it has to start from a
    // known zero.
    data.buy_item_by_ad = 0;
    for (int i = 1; i <= 10; ++i) {
        SetShells(100);
        // Shells are set back to 100 in each round, and the entries used cost 8 and 10, so no
        // purchase is refused and i equals the number made.
        shop.SetIndex(i <= 6 ? 1 : 3);  // six items with shells, then four regeneration steps
        shop.OnBtnBuy();
        SCOPED_TRACE(i);
        // Checked after every purchase: nothing through the ninth, one report at the tenth.
        EXPECT_EQ(ReportedCount("conversion_buy_10_items"), i == 10 ? 1 : 0);
    }
    EXPECT_EQ(ReportedCount("conversion_buy_items_by_shell_1_times"), 0);
    // Six items were bought with shells, yet only the second, third and fifth are milestones. The
    // first, fourth and sixth report nothing.
    for (int n : {2, 3, 5}) EXPECT_EQ(ReportedCount("conversion_buy_items_by_shell_" + std::to_string(n) + "_times"), 1) << n;
    for (int n : {4, 6}) EXPECT_EQ(ReportedCount("conversion_buy_items_by_shell_" + std::to_string(n) + "_times"), 0) << n;

    for (int i = 0; i < 5; ++i) {
        // The entries go 0, 1, 2, 0, 1, so the bomb comes up twice, which is the count expected at
        // the end.
        shop.SetIndex(i % 3);
        shop.OnBtnFreeAd();
        ASSERT_TRUE(adWatched);
        // The claim must be settled before the next round, since a press during a running
        // advertisement asks for nothing.
        adWatched();
    }
    EXPECT_EQ(data.buy_item_by_ad, 5);
    EXPECT_EQ(ReportedCount("conversion_watch_ad_items"), 5);
    for (int n : {1, 5}) EXPECT_EQ(ReportedCount("conversion_buy_item_by_ad_" + std::to_string(n) + "_time"), 0) << n;
    // Five advertisements were watched, but only the second, third and fourth have a report of
    // their own.
    for (int n : {2, 3, 4}) EXPECT_EQ(ReportedCount("conversion_buy_item_by_ad_" + std::to_string(n) + "_time"), 1) << n;
    EXPECT_EQ(ReportedCount("conversion_buy_fire_bomb_with_ad"), 2);
}

TEST_F(ShopTest, APurchaseReportsTheShopTablesPriceAndThePointerShowsOnlyWhileTheTutorialRuns) {
    // Granted as bought without a price named: the shop table's price is reported.
    items->UpdateCount(0, true);
    // The item was granted straight through the manager with no price given, yet the report still
    // carries the 40 of entry 0.
    EXPECT_TRUE(analytics->Named("track_soft_currency").back().Has("value=40"));

    struct Case {
        const char* name;
        bool done;
        int enabled;
        int step;
        bool shown;
    };
    // The first row is the only one in which the pointer shows. The second changes only the step
    // and the third only the finished mark; the last turns the switch off and also sets the step
    // to 0.
    const Case cases[] = {
        {"tutorial at the shop", false, 1, 10, true},
        {"tutorial past the shop", false, 1, 13, false},
        {"tutorial finished", true, 1, 10, false},
        {"tutorial switched off", false, 0, 0, false},
    };
    ShopItemManager& shop = OpenItemsTab();
    // One pointer for each entry, added in order, so that its position is the entry's index.
    for (int i = 0; i < ShopItemManager::kEntries; ++i) {
        engine::GameObject* pointer = engine::GameObject::CreateWith<engine::RectTransform>("Pointer", &panel->transform());
        shop.TutorialPointers.push_back(pointer);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.isDoneTutorial = c.done;
        config->configFish.IsTutorialEnabled = c.enabled;
        // The three tutorial values must be set before SetIndex, because choosing the entry
        // decides whether its pointer shows.
        data.tutorial_state = c.step;
        shop.SetIndex(1);
        EXPECT_EQ(shop.TutorialPointers[1]->activeSelf(), c.shown);
        // Only the chosen entry may have its pointer lit, even while the tutorial is at the shop.
        EXPECT_FALSE(shop.TutorialPointers[0]->activeSelf());
        shop.SetIndex(3);  // never on the regeneration entry
        EXPECT_FALSE(shop.TutorialPointers[3]->activeSelf());
    }
}

TEST_F(ShopTest, TheTabsOpenOnTheRememberedTabAndPressedCaptionsGrow) {
    engine::GameObject* shopPanel = engine::GameObject::CreateWith<engine::RectTransform>("ShopUI", &canvas->transform());
    // Kept inactive until the panels and captions are assigned, since activating it opens the
    // remembered tab at once.
    shopPanel->SetActive(false);
    ShopController& shop = shopPanel->AddComponent<ShopController>();
    engine::GameObject* weapons = engine::GameObject::CreateWith<engine::RectTransform>("Weapons", &shopPanel->transform());
    engine::GameObject* itemsTab = engine::GameObject::CreateWith<engine::RectTransform>("Items", &shopPanel->transform());
    shop.WeaponsPanel = weapons;
    shop.ItemsPanel = itemsTab;
    shop.TabCaptions = {&NewText(shopPanel->transform()), &NewText(shopPanel->transform())};
    // The value before the first opening. That opening then shows the weapons panel.
    EXPECT_EQ(shop.CurrentIndex, 1);

    GameVariables::IS_LOAD_SHOP = true;
    shopPanel->SetActive(true);
    Frame();
    EXPECT_TRUE(weapons->activeSelf());
    EXPECT_FALSE(itemsTab->activeSelf());
    shop.OnBtnItemsTab();
    EXPECT_FALSE(weapons->activeSelf());
    EXPECT_TRUE(itemsTab->activeSelf());
    shop.OnPointDown(0);
    EXPECT_EQ(shop.TabCaptions[0]->fontSize(), 65);
    shop.OnPointerExit(0);
    // Leaving the caption takes it from the pressed size of 65 back to 56, so a press that slides
    // off does not leave it enlarged.
    EXPECT_EQ(shop.TabCaptions[0]->fontSize(), 56);

    // Hidden and shown again: the remembered tab; hiding clears the shop flag.
    shopPanel->SetActive(false);
    EXPECT_FALSE(GameVariables::IS_LOAD_SHOP);
    shopPanel->SetActive(true);
    // The items tab was the last one chosen, and it is remembered although the panel was hidden in
    // between.
    EXPECT_EQ(shop.ShownTab(), ShopController::kItemsTab);

    // Another part of the game opens it on the weapons tab.
    ShopController::OpenShopAt(ShopController::kWeaponsTab);
    // The shop is already showing, so the call has to switch the open panels and not just store a
    // tab for the next opening.
    EXPECT_EQ(shop.ShownTab(), ShopController::kWeaponsTab);
    EXPECT_TRUE(weapons->activeSelf());
}

}  // namespace
}  // namespace reef::cannontest
