// The expedition screen as the scene builds it: tab locks and their messages by stage level, the
// requirement rows, upgrades (costs, stored levels, rewards, the free tutorial upgrade), the
// reward dialog with its single and doubled payment, the maximum block, and the faults an upgrade
// must not make (a stale button, a pending reward, a progress table read past its end).

#include "fish/FishTestSupport.h"

#include "data/CommittedStore.h"
#include "data/DataFieldId.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ExpeditionCheck.h"
#include "progression/ExpeditionManager.h"
#include "progression/ExpeditionReward.h"
#include "scenes/ExpeditionScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace reef::test {
namespace {

// Builds the expedition screen under a bare HUD object, presses its handlers directly and compares
// the player's record, the widgets and the committed preferences with worked figures. Open fills
// the record before it builds and shows the screen, because the rows, locks and buttons are drawn
// from the record. A test that changes the record afterwards has to press a button or call
// UpdateCurrentMoney before the widgets follow. Tests that loop over cases destroy the screen and
// step a frame before the next Open, while the record and the HUD carry over from case to case.
class ExpeditionScreenTest : public FishFieldTest {
protected:
    void SetUp() override {
        FishFieldTest::SetUp();
        GameVariables::LANGUAGE = GameVariables::ENGLISH;
        m_config->configExpedition = {};  // the built-in tables
        // The coin limit is this base plus 50 for each regeneration upgrade, so a count of 10
        // gives 200 + 10 * 50 = 700. The gold rewards expected below are worked out with these two
        // values in place.
        m_config->configShop.BaseCoinRegenLimit = 200;
        m_config->configShop.CoinRegenUpgradePerCount = 50;
        m_hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
    }

    /// Opens the screen for a player at `stage` with `gold` and `shells` and the relic levels.
    ExpeditionManager& Open(int stage, int gold, int shells, int hunter = 0, int ancient = 0, int mystic = 0) {
        // Sets the money, the stage and all three relic levels, so a looped case inherits none of
        // these from the one before. Other record fields, such as catch counts and the collection,
        // stay as the test left them.
        m_record->level = stage;
        m_record->current_gold = gold;
        m_record->current_shell = shells;
        SetRelics(hunter, ancient, mystic);
        scenes::BuildExpeditionScreen(&m_hud->transform());
        // The service is fetched straight after the build with no frame in between, so the screen
        // has to register itself while it is being built.
        ExpeditionManager& screen = *ServiceManager::GetService<ExpeditionManager>();
        screen.ShowUI();
        Frames(1);
        return screen;
    }

    /// The reward dialog, with rewarded advertisements that end as `watched` says.
    ExpeditionReward& Reward(ExpeditionManager& screen, bool watched = true) {
        ExpeditionReward& reward = *screen.Reward;
        // The replacement answers at once, inside the call, with exactly one of the two callbacks.
        // The outcome is therefore settled by the time OnClickClamBtn returns, and the tests need
        // no frames to wait for it.
        reward.adShow = [this, watched](std::function<void()> ok, std::function<void()> failed) {
            ++adsShown;
            watched ? ok() : failed();
        };
        return reward;
    }

    // Reads the object's own flag only, so an active object under a hidden parent still counts as
    // shown. An empty reference counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object.Get() && object->activeSelf(); }
    // An upgrade button has to accept clicks and be drawn in colour to count as lit. Checking both
    // catches a button whose look and behaviour have drifted apart.
    static bool Lit(const ExpeditionManager::RelicView& view) {
        return view.upgradeButton->IsInteractable() && !view.upgradeImage->grey();
    }
    // In the Hunter Crest rows, 0 is gold, 1 is shells, 2 is the stage level and 3 is the
    // collection. Row 2 differs by relic: for the Mystic Lure it counts catches.
    static std::string RowText(const ExpeditionManager::RelicView& view, size_t row) { return view.rows[row].text->text(); }

    engine::GameObject* m_hud = nullptr;
    int adsShown = 0;
};

TEST_F(ExpeditionScreenTest, TabsOpenWithTheStageLevelAndOtherwiseSayWhichLevelOpensThem) {
    struct Case {
        int stage;
        const char* tab;
        bool locked;
        const char* message;
    };
    // Each locked case sits one stage below its threshold and is paired with the threshold itself:
    // 8 and 9 for tab 2, 10 and 11 for tab 3.
    const Case cases[] = {
        {8, "2", true, "You need to play the game \n and reach level 9 to unlock this!"},
        {9, "2", false, ""},
        {10, "3", true, "You need to play the game \n and reach level 11 to unlock this!"},
        {11, "3", false, ""},
        {7, "1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " tab " << c.tab);
        // With no gold and no shells the outcome can depend on the stage level alone.
        ExpeditionManager& screen = Open(c.stage, 0, 0);
        screen.OnBtnClick(c.tab);
        // Tab names count from '1' and relics from 0, so tab "3" gives index 2.
        const size_t relic = static_cast<size_t>(c.tab[0] - '1');
        EXPECT_EQ(Shown(screen.LockDialog), c.locked);
        if (c.locked) {
            EXPECT_EQ(screen.LockText->text(), c.message);
            EXPECT_TRUE(Shown(screen.relics[0].panel)) << "the shown tab stays";
        } else {
            EXPECT_TRUE(Shown(screen.relics[relic].panel));
        }
        // The old screen has to be gone before the next case builds its own, since both would
        // answer as the ExpeditionManager service.
        engine::GameObject::Destroy(&screen.gameObject());
        Frames(1);
    }
}

// Being interactable and showing a lock are separate states. At stage 7 tabs 2 and 3 can be
// pressed although their locks show, which is how a player gets to the message naming the level.
// At stage 6 none of the three can be pressed.
TEST_F(ExpeditionScreenTest, LockStatesAtTheStageEdges) {
    struct Case {
        int stage;
        bool tab1, tab2, tab3;  // interactable
        bool lock2, lock3;      // lock shown
    };
    // Below a branch's stage the tabs keep their laid-out state (interactable, showing the lock).
    const Case cases[] = {
        {6, false, false, false, true, true},
        {7, true, true, true, true, true},
        {9, true, true, true, false, true},
        {10, true, true, true, false, true},
        {11, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        ExpeditionManager& screen = Open(c.stage, 0, 0);
        EXPECT_EQ(screen.tabButtons[0]->IsInteractable(), c.tab1);
        EXPECT_EQ(screen.tabButtons[1]->IsInteractable(), c.tab2);
        EXPECT_EQ(screen.tabButtons[2]->IsInteractable(), c.tab3);
        EXPECT_EQ(Shown(screen.tabLocks[1]), c.lock2);
        EXPECT_EQ(Shown(screen.tabLocks[2]), c.lock3);
        engine::GameObject::Destroy(&screen.gameObject());
        Frames(1);
    }
}

TEST_F(ExpeditionScreenTest, RequirementRowsShowWhatTheNextLevelNeeds) {
    // A crest at level 1 shows the price of level 2: 3000 gold, 30 shells and stage 20. The player
    // has the money but not the stage, so one unmet row is enough to keep the button dark.
    ExpeditionManager& screen = Open(12, 8000, 120, 1);
    const auto& hunter = screen.relics[kHunterCrestRelic];
    EXPECT_EQ(hunter.levelNow->text(), "Level - 1");
    EXPECT_EQ(hunter.levelNext->text(), "Level - 2");
    EXPECT_EQ(hunter.effectNow->text(), "30%");
    EXPECT_EQ(hunter.effectNext->text(), "50%");
    EXPECT_EQ(RowText(hunter, 0), "8000/3000");
    EXPECT_EQ(RowText(hunter, 1), "120/30");
    EXPECT_EQ(RowText(hunter, 2), "level 12/20");
    EXPECT_EQ(hunter.rows[0].mark->sprite(), screen.TickSprite);
    EXPECT_EQ(hunter.rows[2].mark->sprite(), screen.CrossSprite);
    EXPECT_FALSE(Shown(hunter.rows[3].row)) << "no catches needed for level 2";
    EXPECT_FALSE(Lit(hunter)) << "stage 12 of 20";

    // Writing to the record does not redraw anything by itself. UpdateCurrentMoney checks the
    // requirements again, the stage level included, and lights the button.
    m_record->level = 20;
    screen.UpdateCurrentMoney();
    EXPECT_TRUE(Lit(hunter));
}

TEST_F(ExpeditionScreenTest, AnUpgradeTakesItsCostsStoresItsLevelAndOffersItsReward) {
    ExpeditionManager& screen = Open(9, 1500, 0);
    // Tab names count from 1 but upgrade button names from 0, so "2" and "UpgradeButton1" both
    // mean the Ancient Copper.
    screen.OnBtnClick("2");
    ASSERT_TRUE(Lit(screen.relics[kAncientCopperRelic]));
    screen.OnBtnUpgrade("UpgradeButton1");

    // The first Ancient Copper level costs 1000 gold and no shells: 1500 - 1000 = 500.
    EXPECT_EQ(m_record->current_gold, 500);
    EXPECT_EQ(m_record->GetExpeditionLevel(kAncientCopperRelic), 1);
    EXPECT_EQ(screen.relics[kAncientCopperRelic].levelNow->text(), "Level - 1");
    ExpeditionReward& reward = Reward(screen);
    ASSERT_TRUE(reward.IsOpen());
    EXPECT_EQ(reward.currentIndex, kRewardBombs);
    EXPECT_EQ(reward.currentValue, 1);
    EXPECT_TRUE(Shown(reward.KindGroups[kRewardBombs]));
    EXPECT_TRUE(Shown(reward.DigitGroups[1].holder));
    EXPECT_EQ(reward.DigitGroups[1].digits[0]->text(), "1");

    // The bomb is paid by OK, not by the upgrade, so the count is taken just before the press. The
    // second press finds the dialog already closed and must not pay again.
    const int bombs = m_record->current_bomb;
    reward.OnClickOK();
    reward.OnClickOK();
    EXPECT_EQ(m_record->current_bomb, bombs + 1) << "once";
    EXPECT_FALSE(reward.IsOpen());
}

TEST_F(ExpeditionScreenTest, TheRelicLevelReadsBackBeforeTheFirstSave) {
    m_record->level = 7;
    m_record->current_gold = 5000;
    ASSERT_FALSE(engine::PlayerPrefs::HasKey("HunterLevel")) << "a player never saved";
    // Built by hand instead of through Open, which would set the relic levels first. Here the
    // level has to read as 0 with no stored key behind it, then as 1 right after the upgrade.
    scenes::BuildExpeditionScreen(&m_hud->transform());
    ExpeditionManager& screen = *ServiceManager::GetService<ExpeditionManager>();
    screen.ShowUI();
    screen.OnBtnUpgrade("UpgradeButton0");
    EXPECT_EQ(m_record->GetExpeditionLevel(kHunterCrestRelic), 1) << "else the next opening would sell it again";
    EXPECT_EQ(m_record->current_gold, 4000);
}

TEST_F(ExpeditionScreenTest, WatchingTheAdvertisementPaysTwiceAndAFailedOneLeavesTheSingleReward) {
    struct Case {
        int ancient;
        bool watched;
        int bombs, gold, shells;  // gained from the dialog
        bool openAfterAd;
    };
    // The watched cases expect double the single reward: 2 * 1 bomb, 2 * 4400 gold and 2 * 35
    // shells. In the last case the advertisement fails, the dialog stays open, and OK pays the
    // plain 35.
    const Case cases[] = {
        {0, true, 2, 0, 0, false},
        {3, true, 0, 8800, 0, false},
        {4, true, 0, 0, 70, false},
        {4, false, 0, 0, 35, true},  // then OK pays the single reward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ancient " << c.ancient << " watched " << c.watched);
        ExpeditionManager& screen = Open(30, 20000, 200, 0, c.ancient);
        m_record->current_gold_regen_count = 10;  // coin limit 700
        // Five catches are what the step from level 4 to 5 asks for. They are written after the
        // screen opened, and the upgrade press still counts them because it checks the record
        // again.
        m_record->ancientFishTotal = 5;
        screen.OnBtnClick("2");
        screen.OnBtnUpgrade("UpgradeButton1");
        // Taken after the upgrade, so its price does not mix with what the dialog pays.
        const int bombs = m_record->current_bomb, gold = m_record->current_gold, shells = m_record->current_shell;
        ExpeditionReward& reward = Reward(screen, c.watched);
        reward.OnClickClamBtn();
        EXPECT_EQ(reward.IsOpen(), c.openAfterAd);
        if (c.openAfterAd) reward.OnClickOK();
        EXPECT_EQ(m_record->current_bomb - bombs, c.bombs);
        EXPECT_EQ(m_record->current_gold - gold, c.gold);
        EXPECT_EQ(m_record->current_shell - shells, c.shells);
        reward.OnClickClamBtn();
        reward.OnClickOK();
        EXPECT_EQ(m_record->current_gold - gold, c.gold) << "nothing after the dialog closed";
        engine::GameObject::Destroy(&screen.gameObject());
        Frames(1);
    }
}

TEST_F(ExpeditionScreenTest, AnAdvertisementThatEndsAfterTheScreenClosedPaysNothing) {
    ExpeditionManager& screen = Open(9, 1500, 0);
    screen.OnBtnUpgrade("UpgradeButton0");
    ExpeditionReward& reward = *screen.Reward;
    std::function<void()> watched;
    // Keeps the success callback instead of calling it, which leaves the advertisement running
    // until the test decides to end it.
    reward.adShow = [&](std::function<void()> ok, std::function<void()>) { watched = std::move(ok); };
    reward.OnClickClamBtn();
    reward.OnClickOK();  // locked while the advertisement runs
    const int bombs = m_record->current_bomb;
    screen.CloseUI();
    // Longer than the slide-out, so the screen and its dialog are really gone before the callback
    // fires.
    Seconds(1);
    ASSERT_FALSE(ServiceManager::ServiceAvailable<ExpeditionManager>());
    ASSERT_TRUE(watched);
    // The callback now runs with no dialog left to pay from. It has to notice that and return
    // without touching the removed objects or the record.
    watched();
    EXPECT_EQ(m_record->current_bomb, bombs);
}

TEST_F(ExpeditionScreenTest, AnUpgradeWhileTheRewardWaitsIsRefused) {
    ExpeditionManager& screen = Open(20, 20000, 100, 0, 2);
    m_record->current_gold_regen_count = 10;
    screen.OnBtnUpgrade("UpgradeButton0");  // Hunter Crest 0 -> 1: one bomb waits in the dialog
    ExpeditionReward& reward = Reward(screen);
    ASSERT_TRUE(reward.IsOpen());
    const int gold = m_record->current_gold;
    screen.OnBtnClick("2");
    // This upgrade is affordable and allowed. Were it accepted, its gold would replace the waiting
    // bomb and the player would lose that bomb, so price, level and offered reward must all stay
    // as they were.
    screen.OnBtnUpgrade("UpgradeButton1");  // would offer 2500 gold in its place
    EXPECT_EQ(m_record->current_gold, gold);
    EXPECT_EQ(m_record->GetExpeditionLevel(kAncientCopperRelic), 2);
    EXPECT_EQ(reward.currentIndex, kRewardBombs);
    EXPECT_EQ(reward.currentValue, 1);

    reward.OnClickOK();
    // The same press succeeds once the dialog is closed, which shows that the waiting reward
    // caused the refusal and not an unmet requirement.
    screen.OnBtnUpgrade("UpgradeButton1");
    EXPECT_EQ(m_record->GetExpeditionLevel(kAncientCopperRelic), 3) << "once the reward is taken";
}

TEST_F(ExpeditionScreenTest, AButtonLitAFrameAgoTakesNothingOnceThePurseIsShort) {
    // 1000 gold is exactly the price of the first crest level, so the button is lit with nothing
    // to spare.
    ExpeditionManager& screen = Open(9, 1000, 0);
    const auto& hunter = screen.relics[kHunterCrestRelic];
    ASSERT_TRUE(Lit(hunter));
    m_record->current_gold = 400;  // spent elsewhere; the button has not been refreshed
    // The press checks the purse again instead of relying on the lit button. It charges nothing,
    // and it also redraws the button as dark.
    screen.OnBtnUpgrade("UpgradeButton0");
    EXPECT_EQ(m_record->current_gold, 400);
    EXPECT_EQ(m_record->GetExpeditionLevel(kHunterCrestRelic), 0);
    EXPECT_FALSE(Lit(hunter));
    EXPECT_FALSE(screen.Reward->IsOpen());
}

TEST_F(ExpeditionScreenTest, HunterCrestTwoNeedsTheWholeCollection) {
    m_record->expedition_collection.assign(14, 10);
    // Thirteen of the fourteen entries have reached 10 and one is a single catch short, so any
    // check that looks at a total or at the first entry alone would pass wrongly.
    m_record->expedition_collection[7] = 9;
    // Gold and shells match the price exactly and the stage is high enough, which leaves the
    // collection as the one thing in the way. Both purses end at 0 after the upgrade.
    ExpeditionManager& screen = Open(25, 5000, 50, 2);
    const auto& hunter = screen.relics[kHunterCrestRelic];
    EXPECT_TRUE(Shown(hunter.rows[3].row));
    EXPECT_EQ(RowText(hunter, 3), "progressing");
    EXPECT_EQ(hunter.rows[3].mark->sprite(), screen.CrossSprite);
    EXPECT_FALSE(Lit(hunter));
    screen.OnBtnUpgrade("UpgradeButton0");
    EXPECT_EQ(m_record->GetExpeditionLevel(kHunterCrestRelic), 2);

    // Raises entry 7 from 9 to 10 and completes the set. The screen sees it only after the refresh
    // on the next line.
    m_record->UpdateExpeditionCollection(7);
    screen.UpdateCurrentMoney();
    EXPECT_TRUE(Lit(hunter));
    screen.OnBtnUpgrade("UpgradeButton0");
    EXPECT_EQ(m_record->GetExpeditionLevel(kHunterCrestRelic), 3);
    EXPECT_EQ(m_record->current_gold, 0);
    EXPECT_EQ(m_record->current_shell, 0);
    // At its highest: the maximum block instead of the rows and the button.
    EXPECT_TRUE(Shown(hunter.maxBlock));
    EXPECT_FALSE(Shown(hunter.upgradeBlock));
    EXPECT_FALSE(Lit(hunter));
    EXPECT_EQ(hunter.levelNow->text(), "Level - 3");
    EXPECT_FALSE(hunter.levelNext->gameObject().activeSelf());
}

TEST_F(ExpeditionScreenTest, TheMysticLuresLastStepTakesShellsAndNoGold) {
    m_record->mystic_fish_1st = m_record->mystic_fish_2nd = m_record->mystic_fish_3rd = 10;
    // The last step costs 50 shells. The 777 gold is there to show that a relic without a gold
    // price leaves the purse alone.
    ExpeditionManager& screen = Open(11, 777, 50, 0, 0, 2);
    screen.OnBtnClick("3");
    const auto& mystic = screen.relics[kMysticLureRelic];
    EXPECT_FALSE(Shown(mystic.rows[0].row)) << "no gold row";
    EXPECT_EQ(RowText(mystic, 2), "10/10");
    ASSERT_TRUE(Lit(mystic));
    screen.OnBtnUpgrade("UpgradeButton2");
    EXPECT_EQ(m_record->current_gold, 777);
    EXPECT_EQ(m_record->current_shell, 0);
    EXPECT_EQ(m_record->GetExpeditionLevel(kMysticLureRelic), 3);
}

TEST_F(ExpeditionScreenTest, TheFreeUpgradeRaisesTheCrestWithoutCharging) {
    // 10 gold and 3 shells are far below the 1000 gold the first level normally costs, so the
    // upgrade can only go through without a charge. It still opens the reward dialog as a paid one
    // does.
    ExpeditionManager& screen = Open(7, 10, 3);
    screen.OnBtnUpgradeFree();
    EXPECT_EQ(m_record->GetExpeditionLevel(kHunterCrestRelic), 1);
    EXPECT_EQ(m_record->current_gold, 10);
    EXPECT_EQ(m_record->current_shell, 3);
    EXPECT_TRUE(screen.Reward->IsOpen());
}

TEST_F(ExpeditionScreenTest, AnUpgradeIsCommittedWithItsPrice) {
    struct Case {
        const char* name;
        int relic, stage, gold, shells, from;
        bool free;
        int goldLeft, shellsLeft;
        DataFieldId key;
    };
    // The second case, for example, starts at level 1 with 2500 gold and 30 shells, pays 2000 and
    // 20, and leaves 500 and 10. The free crest keeps its 10 and 3.
    const Case cases[] = {
        {"hunter crest", kHunterCrestRelic, 7, 1500, 5, 0, false, 500, 5, DataFieldId::HunterLevel},
        {"ancient copper", kAncientCopperRelic, 9, 2500, 30, 1, false, 500, 10, DataFieldId::AncientLevel},
        {"mystic lure", kMysticLureRelic, 11, 1200, 0, 0, false, 200, 0, DataFieldId::MysticLevel},
        {"free crest", kHunterCrestRelic, 7, 10, 3, 0, true, 10, 3, DataFieldId::HunterLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting level goes to the relic under test, and the other two start at 0.
        ExpeditionManager& screen = Open(c.stage, c.gold, c.shells, c.relic == kHunterCrestRelic ? c.from : 0,
                                         c.relic == kAncientCopperRelic ? c.from : 0,
                                         c.relic == kMysticLureRelic ? c.from : 0);
        // Puts the starting values on disk first. Nothing in the test saves after this, so the new
        // level and the reduced purse can only have been committed by the upgrade itself.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        screen.OnBtnClick(std::to_string(c.relic + 1));
        if (c.free) screen.OnBtnUpgradeFree();
        else screen.OnBtnUpgrade("UpgradeButton" + std::to_string(c.relic));
        ASSERT_EQ(m_record->GetExpeditionLevel(c.relic), c.from + 1);
        // A process killed now comes back with the new level and without its price, both at once.
        auto saved = test::CommittedPrefs(PrefsFile());
        EXPECT_EQ(saved[std::string(ToKey(c.key))], engine::PrefValue(c.from + 1));
        EXPECT_EQ(saved[std::string(ToKey(DataFieldId::CurrentGold))], engine::PrefValue(c.goldLeft));
        EXPECT_EQ(saved[std::string(ToKey(DataFieldId::CurrentShell))], engine::PrefValue(c.shellsLeft));
        if (screen.Reward->IsOpen()) screen.Reward->OnClickOK();
        engine::GameObject::Destroy(&screen.gameObject());
        Frames(1);
    }
}

TEST_F(ExpeditionScreenTest, ProgressDialogsIncludingTheAncientCopperAtItsHighestLevel) {
    m_record->mystic_fish_2nd = 4;
    m_record->ancientFishTotal = 7;
    struct Case {
        int ancient;
        int index;
        const char* text;
    };
    // Index 1 reads the second mystic fish and index 3 the ancient fish total. A count above the
    // requirement is shown as it is, so 7 of 5 stays "7/5". Level 5 has no next step, and the
    // lookup has to stop at the last entry.
    const Case cases[] = {
        {0, 1, "Current progress: 4/10"},
        {4, 3, "Current progress: 7/5"},
        {5, 3, "Current progress: 7/5"},  // no entry past the highest level: the last requirement
    };
    for (const Case& c : cases) {
        ExpeditionManager& screen = Open(30, 0, 0, 0, c.ancient);
        screen.ShowMysticDialogProgress(c.index);
        EXPECT_TRUE(Shown(screen.ProgressDialog));
        EXPECT_EQ(screen.ProgressText->text(), c.text);
        engine::GameObject::Destroy(&screen.gameObject());
        Frames(1);
    }
}

TEST_F(ExpeditionScreenTest, ClosingSlidesOutOnUnscaledTimeAndRemovesTheScreen) {
    ExpeditionManager& screen = Open(9, 0, 0);
    // With scaled time stopped, a slide that ran on it would never finish and the screen would
    // stay registered.
    engine::Time::SetTimeScale(0);
    screen.CloseUI();
    // The slide is still running at 0.3 seconds and over by 0.6, so the service must outlive the
    // first check and be gone at the second.
    Seconds(0.3);
    EXPECT_TRUE(ServiceManager::ServiceAvailable<ExpeditionManager>());
    Seconds(0.3);
    EXPECT_FALSE(ServiceManager::ServiceAvailable<ExpeditionManager>());
    // The time scale is global and would otherwise stay at 0 for the tests that run after this
    // one.
    engine::Time::SetTimeScale(1);
}

TEST_F(ExpeditionScreenTest, TheReadinessDotBlinksWhileAnUpgradeIsReady) {
    m_record->level = 9;
    m_record->current_gold = 999;
    SetRelics(0, 0, 0);
    // The dot works without an open screen, so a button and a dot under the HUD are all it needs.
    engine::GameObject& button = *engine::GameObject::CreateWith<engine::RectTransform>("ExpeditionButton", &m_hud->transform());
    engine::GameObject& dot = *engine::GameObject::CreateWith<engine::RectTransform>("Dot", &button.transform());
    button.AddComponent<ExpeditionCheck>().Dot = &dot;
    Seconds(1);
    EXPECT_FALSE(dot.activeSelf()) << "999 of 1000 gold";

    m_record->current_gold = 1000;
    // Each check toggles the dot: the same state one period later, the other one half a period on.
    std::vector<bool> seen;
    // Samples one kBlinkPeriod apart have one toggle between them, so they alternate, as in on,
    // off, on, off. Which state comes first is left open.
    for (int i = 0; i < 4; ++i) {
        Seconds(ExpeditionCheck::kBlinkPeriod);
        seen.push_back(dot.activeSelf());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_NE(seen[2], seen[3]);

    // The purse still covers the price, so the stage alone has to turn the dot off. Two periods
    // leave time for a check even if the dot was lit.
    m_record->level = 6;  // never at stage 6 or below
    Seconds(ExpeditionCheck::kBlinkPeriod * 2);
    EXPECT_FALSE(dot.activeSelf());
}

}  // namespace
}  // namespace reef::test
