// The weapon upgrade screen: prices and levels from the weapon table, purchases with gold, the
// maximum level, unlocking the last two cannons, and the reports and saves that go with them.

#include "CannonTestSupport.h"

#include "cannon/WeaponController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "data/CommittedStore.h"
#include "data/DataFieldId.h"

#include <functional>
#include <map>

namespace reef::cannontest {
namespace {

class WeaponControllerTest : public CannonFixture {
protected:
    /// Starts the scene with `gold` and opens the shop on the weapon screen.
    void OpenShop(int gold) {
        // The gold goes into the record before the scene starts, because the controller takes its
        // TotalGold from there at the start.
        data.current_gold = gold;
        StartScene();
        // Activating the panel and running a frame lets the weapon screen set itself up. The two
        // pointers below are null until this helper has run, so each test has to call it first.
        scene.shopPanel->SetActive(true);
        Frame();
        weapons = scene.weapons;
        guns = scene.gunManager;
    }
    // A missing text gives a visible marker and, below, a missing button counts as disabled, so a
    // broken scene shows up as a failed expectation and not as a crash.
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }
    static bool Enabled(const engine::Ref<engine::Button>& button) { return button && button->interactable(); }
    // The cells are named from 1, so CannonButton(3) belongs to the record with index 2.
    engine::GameObject* CannonButton(int n) const {
        engine::Transform* cell = scene.weaponPanel->transform().Find("Cannons/" + std::to_string(n));
        return cell ? &cell->gameObject() : nullptr;
    }
    // An empty parameter matches on the event name alone; otherwise one event of that name
    // carrying the parameter is enough.
    bool Reported(const std::string& name, const std::string& parameter = {}) const {
        for (const auto& r : analytics->Named(name))
            if (parameter.empty() || r.Has(parameter)) return true;
        return false;
    }

    WeaponController* weapons = nullptr;
    GunManager* guns = nullptr;
};

// One purchase and what it must leave behind. The key is given without its "gun" prefix, and the
// bought value is a PrefValue because levels are stored as numbers and locks as text.
struct Purchase {
    const char* name;
    std::function<void(WeaponController&, MainManager&)> buy;
    const char* key;
    engine::PrefValue bought;
    int goldLeft;
};

class PurchaseCommitTest : public WeaponControllerTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(PurchaseCommitTest, TheGoodsAreCommittedWithTheirPrice) {
    OpenShop(3000);
    // Saving first puts the state before the purchase on disk. The test does not save again, so
    // the purchase has to commit by itself.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    GetParam().buy(*weapons, *main);
    ASSERT_EQ(main->TotalGold, GetParam().goldLeft);
    // Goods and gold are read from one snapshot of the file, not from the store in memory, so
    // neither can have been committed without the other unnoticed.
    auto saved = test::CommittedPrefs(PrefsFile());
    EXPECT_EQ(saved["gun" + std::string(GetParam().key)], GetParam().bought);
    EXPECT_EQ(saved[std::string(ToKey(DataFieldId::CurrentGold))], engine::PrefValue(GetParam().goldLeft));
}

INSTANTIATE_TEST_SUITE_P(
    Buys, PurchaseCommitTest,
    ::testing::Values(Purchase{"Power", [](WeaponController& w, MainManager&) { w.OnBuyPower(); }, "0power", 2, 2700},
                      Purchase{"Speed", [](WeaponController& w, MainManager&) { w.OnBuySpeed(); }, "0speed", 2, 2700},
                      Purchase{"Unlock",
                               [](WeaponController& w, MainManager&) {
                                   // The cannon number counts from 1, so 8 selects the record with
                                   // index 7, matching the key 7islock.
                                   w.SetGunWithIndex(8);
                                   w.OnBtnUnlock();
                               },
                               "7islock", std::string("False"), 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponControllerTest, OpeningShowsCannonOneWithItsPrices) {
    OpenShop(1000);
    EXPECT_EQ(weapons->GunIndex, 0);
    EXPECT_EQ(TextOf(weapons->PowerText), "Power: 1/20");
    EXPECT_EQ(TextOf(weapons->SpeedText), "Speed: 1/20");
    EXPECT_EQ(TextOf(weapons->PowerCostText), "300 Upgrade");
    EXPECT_EQ(TextOf(weapons->SpeedCostText), "300 Upgrade");
    EXPECT_TRUE(Enabled(weapons->BuyPowerButton));
    EXPECT_TRUE(weapons->Borders[0]->activeSelf());
    EXPECT_FALSE(weapons->Borders[1]->activeSelf());
    EXPECT_FALSE(weapons->UnlockPanel->activeSelf());
}

TEST_F(WeaponControllerTest, BuyingPowerChargesRaisesTheLevelAndTheDamageAndSaves) {
    OpenShop(1000);
    weapons->BuyPowerButton->Click();
    // The first upgrade costs 300, so 700 is left, and the next level is then offered at 450.
    EXPECT_EQ(main->TotalGold, 700);
    EXPECT_EQ(guns->Gun(0).Power, 2);
    EXPECT_EQ(TextOf(weapons->PowerText), "Power: 2/20");
    EXPECT_EQ(TextOf(weapons->PowerCostText), "450 Upgrade");
    // The cannon on the field takes the new level at once, without being chosen again: 6 × 1.10 =
    // 6.6.
    EXPECT_NEAR(gun->GetGunDamage(), 6.6f, 1e-4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gun0power"), 2);
    EXPECT_TRUE(Reported("track_soft_currency", "result=upgrade_buy_done"));
    EXPECT_TRUE(Reported("track_soft_currency", "value=300"));
    EXPECT_TRUE(Reported("track_upgrade", "item_name=weapon - 0 - 2"));
    EXPECT_TRUE(Reported("track_upgrade", "level=3"));
}

TEST_F(WeaponControllerTest, TooLittleGoldDisablesTheButtonAndBuysNothing) {
    OpenShop(700);
    weapons->BuySpeedButton->Click();  // 300
    EXPECT_EQ(main->TotalGold, 400);
    EXPECT_NEAR(gun->gunSpeed, 11.0f, 1e-4);
    // Power and speed are priced by their own levels. After one speed upgrade, speed costs 450
    // while power still costs 300, so 400 gold covers only one of them.
    EXPECT_FALSE(Enabled(weapons->BuySpeedButton));  // 450 > 400
    EXPECT_EQ(weapons->BuySpeedButton->GetComponent<engine::Image>()->sprite(), scene.clickSprites[2]);
    EXPECT_TRUE(Enabled(weapons->BuyPowerButton));   // still 300
    // The method is called directly, past the disabled button, to show that it checks the gold
    // itself.
    weapons->OnBuySpeed();
    EXPECT_EQ(main->TotalGold, 400);
    EXPECT_EQ(guns->Gun(0).Speed, 2);
}

TEST_F(WeaponControllerTest, LevelTwentyIsTheLastAndEachStatHasItsOwn) {
    OpenShop(100000);
    // The level is set before the cannon is chosen, because choosing is what refreshes the buttons
    // and texts.
    guns->Gun(2).Power = 20;
    weapons->OnBtnChoseGun(*CannonButton(3));
    EXPECT_EQ(weapons->GunIndex, 2);
    EXPECT_FALSE(Enabled(weapons->BuyPowerButton));
    EXPECT_EQ(TextOf(weapons->PowerCostText), "Max Upgrade");
    EXPECT_TRUE(Enabled(weapons->BuySpeedButton));
    // The gold would cover a purchase here, so the unchanged level and gold show that the maximum
    // itself stops it.
    weapons->OnBuyPower();
    EXPECT_EQ(guns->Gun(2).Power, 20);
    EXPECT_EQ(main->TotalGold, 100000);
}

TEST_F(WeaponControllerTest, EveryFewUpgradesAreReportedAsAConversion) {
    OpenShop(100000);
    weapons->OnBuyPower();
    weapons->OnBuySpeed();
    // Power and speed count towards the same total, so two purchases are still one short and the
    // third sends the report.
    EXPECT_FALSE(Reported("conversion_upgrade_gun_by_coins_3_times"));
    weapons->OnBuyPower();
    EXPECT_TRUE(Reported("conversion_upgrade_gun_by_coins_3_times"));
    EXPECT_EQ(guns->totalUpgrade, 3);
}

TEST_F(WeaponControllerTest, FreePowerLevelCostsAndReportsNothing) {
    OpenShop(0);
    // Events from opening the shop are dropped, so the empty list below speaks for the free level
    // alone.
    analytics->events.clear();
    weapons->OnBuyPowerFree();
    EXPECT_EQ(guns->Gun(0).Power, 2);
    EXPECT_EQ(main->TotalGold, 0);
    EXPECT_TRUE(analytics->Named("track_upgrade").empty());
    // The free level skips payment and report but is still stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gun0power"), 2);
}

TEST_F(WeaponControllerTest, UnlockingCannonEightOpensItAndShowsTheNinth) {
    OpenShop(2000);
    // The ninth cannon stays hidden until the eighth is unlocked, so the two can only be opened in
    // order.
    EXPECT_FALSE(weapons->GunNumber9->activeSelf());
    EXPECT_TRUE(weapons->LockImage[7]->activeSelf());
    weapons->OnBtnChoseGun(*CannonButton(8));
    EXPECT_TRUE(weapons->UnlockPanel->activeSelf());
    EXPECT_FALSE(weapons->BuyPanel[0]->activeSelf());
    EXPECT_EQ(TextOf(weapons->UnLockGold), "Cost: 2400");
    EXPECT_FALSE(Enabled(weapons->UnlockButton));
    weapons->OnBtnUnlock();
    EXPECT_TRUE(guns->Gun(7).isLocked) << "an unlock the gold does not cover does nothing";

    // The argument is added to the gold and does not replace it: 2000 + 400 is exactly the price
    // of 2400.
    main->UpdateGoldText(400);
    // The cannon is selected again so that the screen weighs the new gold against the price and
    // enables the button.
    weapons->SetGunWithIndex(8);
    ASSERT_TRUE(Enabled(weapons->UnlockButton));
    weapons->UnlockButton->Click();
    // Gold equal to the price is enough, and nothing is left over.
    EXPECT_EQ(main->TotalGold, 0);
    EXPECT_FALSE(guns->Gun(7).isLocked);
    EXPECT_FALSE(weapons->LockImage[7]->activeSelf());
    EXPECT_FALSE(weapons->UnlockPanel->activeSelf());
    EXPECT_TRUE(weapons->GunNumber9->activeSelf());
    EXPECT_TRUE(weapons->LockImage[8]->activeSelf());
    // The field cannon's maxLevel counts from 1, so unlocking index 7 raises it to 8.
    EXPECT_EQ(gun->maxLevel, 8);
    EXPECT_EQ(engine::PlayerPrefs::GetString("gun7islock"), "False");
    EXPECT_TRUE(Reported("conversion_unlock_gun_8_by_coins"));
    EXPECT_TRUE(Reported("track_soft_currency", "result=UnlockGun_7"));

    // The cannon can now be chosen on the field.
    gun->OnBtnPreviousGunLevel();
    EXPECT_EQ(gun->gunLevel, 8);
}

TEST_F(WeaponControllerTest, TextsFollowTheLanguage) {
    // The language is set before the shop opens, because the texts are composed when the screen is
    // filled.
    GameVariables::LANGUAGE = GameVariables::VIETNAMESE;
    OpenShop(100);
    EXPECT_EQ(TextOf(weapons->PowerText), "Sức mạnh: 1/20");
    EXPECT_EQ(TextOf(weapons->SpeedText), "Tốc độ: 1/20");
    EXPECT_EQ(TextOf(weapons->PowerCostText), "300 Nâng cấp");
    weapons->SetGunWithIndex(8);
    EXPECT_EQ(TextOf(weapons->UnLockGold), "Chi phí: 2400");
}

TEST_F(WeaponControllerTest, ButtonsNotNamedAfterACannonAreIgnored) {
    OpenShop(100);
    // The screen reads the cannon number from the object's name, and "ten" is not a number it can
    // use.
    engine::GameObject* stray = engine::GameObject::Create("ten");
    weapons->OnBtnChoseGun(*stray);
    // A number beyond the nine cannons is refused as well, leaving the selection unchanged. Each
    // refusal logs a warning, hence at least two.
    weapons->SetGunWithIndex(12);
    EXPECT_EQ(weapons->GunIndex, 0);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning) >= 2, true);
}

}  // namespace
}  // namespace reef::cannontest
