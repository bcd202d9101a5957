// The game scene controller's panels: opening and closing with their pause and animation on
// unscaled time, the interstitial rules of each close, and the bonus-screen queue.

#include "shell/MainManagerTestFixture.h"

#include "engine/core/GameObject.h"
#include "progression/TutorialManager.h"
#include "rewards/NoVideoDialog.h"

#include "engine/tween/Tweens.h"

namespace reef::test {
namespace {

using MainManagerPanelsTest = MainManagerTest;

struct OpenCase {
    const char* name;
    // The opening method and its panel are kept as member pointers, so one test body can go
    // through the whole table.
    void (MainManager::*open)();
    engine::Ref<engine::GameObject> MainManager::*panel;
    // The scale at which the panel comes to rest once its opening animation is done.
    float scale;
    // Whether opening sets IS_LOAD_DIALOG. In the table below the shop is the one that does not.
    bool setsDialogFlag;
};

const OpenCase kOpenCases[] = {
    {"shop", &MainManager::OnBtnShopUI, &MainManager::ShopUI, 0.8f, false},
    {"vip", &MainManager::OnBtnVipUI, &MainManager::VipUI, 0.9f, true},
    {"missions", &MainManager::OnBtnMissionUI, &MainManager::MissionUI, 1.0f, true},
    {"pause menu", &MainManager::OnBtnMenuUI, &MainManager::MenuUI, 1.0f, true},
};

TEST_F(MainManagerPanelsTest, OpeningPausesAndGrowsThePanelOnUnscaledTime) {
    MainManager& m = StartController();
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        // Cleared in every round, since the flag set by one panel would hide that the next does
        // not set it.
        GameVariables::IS_LOAD_DIALOG = false;
        (m.*c.open)();
        const engine::Ref<engine::GameObject>& panel = m.*c.panel;
        EXPECT_TRUE(Shown(panel));
        EXPECT_TRUE(ShadowShown());
        EXPECT_TRUE(m.isPausedGame);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(GameVariables::IS_LOAD_DIALOG, c.setsDialogFlag);

        // Game time stands still, yet the panel grows: halfway it is under way, at 0.2 s it is there.
        const double gameTime = engine::Time::timeAsDouble();
        Run(0.1);
        EXPECT_GT(Scale(panel), MainManager::kClosedScale + 0.05f);
        EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
        // 0.25 s in all, a little more than the 0.2 s the opening takes, so the panel has reached
        // its final scale.
        Run(0.15);
        EXPECT_NEAR(Scale(panel), c.scale, 1e-4f);

        // Time runs again as soon as DisableUI is called, while the panel and the shadow go away
        // later, after the closing animation.
        m.DisableUI();
        EXPECT_FALSE(m.isPausedGame);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        Run(0.2);
        EXPECT_FALSE(Shown(panel));
        EXPECT_FALSE(ShadowShown());
    }
}

TEST_F(MainManagerPanelsTest, ClosingResumesAtOnceAndShrinksThePanelInOneTenthOfASecond) {
    struct CloseCase {
        const char* name;
        void (MainManager::*open)();
        // These close methods return nothing and ask for no advertisement; the ones that do return
        // a task and have a table of their own further down.
        void (MainManager::*close)();
        engine::Ref<engine::GameObject> MainManager::*panel;
    };
    MainManager& m = StartController();
    for (const CloseCase& c : {CloseCase{"shop", &MainManager::OnBtnShopUI, &MainManager::DisableShopUI, &MainManager::ShopUI},
                               CloseCase{"missions", &MainManager::OnBtnMissionUI, &MainManager::DisableMissionUI,
                                         &MainManager::MissionUI},
                               CloseCase{"pause menu", &MainManager::OnBtnMenuUI, &MainManager::DisableMenuUI, &MainManager::MenuUI},
                               CloseCase{"vip", &MainManager::OnBtnVipUI, &MainManager::OnCloseVipUI, &MainManager::VipUI}}) {
        SCOPED_TRACE(c.name);
        (m.*c.open)();
        // Lets the 0.2 s opening finish, so that closing starts from the full scale.
        Run(0.3);
        (m.*c.close)();
        EXPECT_FALSE(m.isPausedGame);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // Closing runs on unscaled time too: pausing again mid-close does not hold it.
        m.PauseGame();
        // Half of the 0.1 s closing animation: the panel must still be visible and already
        // shrinking.
        Run(0.05);
        const engine::Ref<engine::GameObject>& panel = m.*c.panel;
        EXPECT_TRUE(Shown(panel));
        EXPECT_LT(Scale(panel), 0.95f);
        Run(0.1);
        EXPECT_FALSE(Shown(panel));
        EXPECT_FALSE(ShadowShown());
        // The panel is left at the closed scale, the size from which the next opening grows.
        EXPECT_NEAR(Scale(panel), MainManager::kClosedScale, 1e-4f);
        // Undoes the test's own pause from above, so the next panel starts on running time.
        m.ResumeGame();
    }
    EXPECT_TRUE(analytics->Count("TrackConversion(conversion_scene_game)") >= 4);
}

TEST_F(MainManagerPanelsTest, PanelButtonsReportWhatWasOpened) {
    MainManager& m = StartController();
    // The four panels are opened one over another without closing any. The test looks for each
    // report line by itself and does not check their order.
    m.OnBtnShopUI();
    m.OnBtnVipUI();
    m.OnBtnMissionUI();
    m.OnBtnMenuUI();
    for (const char* line : {"TrackConversion(conversion_scene_shop, scene_shop)", "TrackEventOpen(dialog_shop)",
                             "TrackConversion(conversion_visit_iap_shop_dialog)", "TrackEventClick(dialog_shop, ShopButton)",
                             "TrackEventClick(dialog_vipmember, VipButton)",
                             "TrackConversion(conversion_scene_dialog_vip, scene_dialog_vip)",
                             "TrackEventClick(dialog_mission, MissionButton)", "TrackConversion(conversion_scene_task, scene_task)",
                             "TrackEventOpen(dialog_pause)", "TrackEventClick(dialog_pause, MenuButton)",
                             "TrackConversion(conversion_scene_menu)"})
        EXPECT_TRUE(analytics->Has(line)) << line;
}

TEST_F(MainManagerPanelsTest, TheShopShowsTheTutorialHintOnlyAtItsShopSteps) {
    TutorialManager& tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    // The hint over the shop button: opening the shop at a shop step takes it away.
    engine::GameObject* hand = engine::GameObject::Create("Hand");
    // Set up before the controller starts, together with the switch that enables the tutorial.
    tutorial.tutorialShop = hand;
    config->configFish.IsTutorialEnabled = 1;
    MainManager& m = StartController();
    // States 4 and 10 are the shop steps. 3 and 11 lie just outside them and catch a condition
    // written as a range with loose ends.
    for (int state : {3, 4, 10, 11}) {
        SCOPED_TRACE(state);
        data.tutorial_state = state;
        // An earlier state may have hidden the hand, so it is shown again before each opening.
        hand->SetActive(true);
        m.OnBtnShopUI();
        // The two hints swap: at a shop step the one inside the shop appears and the hand over the
        // button goes; at other steps neither changes places.
        EXPECT_EQ(Shown(m.tutorialShop), state == 4 || state == 10);
        EXPECT_EQ(hand->activeSelf(), !(state == 4 || state == 10));
    }
}

// ---- closes and their interstitials ----------------------------------------------------------

struct CloseWithAdCase {
    const char* name;
    void (MainManager::*open)();
    // Closing returns a task because the panel may have to wait for an advertisement to end.
    engine::Task<void> (MainManager::*close)();
    // Points to the int in AdConfig that allows this panel's advertisement; 1 turns it on and 0
    // off.
    int AdConfig::*switchField;
    const char* placement;
    engine::Ref<engine::GameObject> MainManager::*panel;
};

// Used by the test with the switches on and by the one where no advertisement may show, so a row
// added here is checked both ways.
const CloseWithAdCase kCloseWithAd[] = {
    {"pause menu", &MainManager::OnBtnMenuUI, &MainManager::OnCloseMenuUI, &AdConfig::interstitial_menu, "dialog_pause",
     &MainManager::MenuUI},
    {"missions", &MainManager::OnBtnMissionUI, &MainManager::OnCloseMissionUI, &AdConfig::interstitial_mission,
     "dialog_mission", &MainManager::MissionUI},
    {"shop", &MainManager::OnBtnShopUI, &MainManager::OnCloseShopUI, &AdConfig::interstitial_shop, "dialog_shop",
     &MainManager::ShopUI},
};

TEST_F(MainManagerPanelsTest, AClosedPanelAsksForItsInterstitialWhenItsSwitchIsOn) {
    MainManager& m = StartController();
    for (const CloseWithAdCase& c : kCloseWithAd) {
        SCOPED_TRACE(c.name);
        config->configAd.*c.switchField = 1;
        // Drops the reports of earlier rounds, so that the placements checked below belong to this
        // close alone.
        analytics->lines.clear();
        (m.*c.open)();
        Run(0.3);
        // The panels share one controller and its count keeps growing, so each close is compared
        // with the value just before it.
        const int before = m.interstitial_count;
        (m.*c.close)().Forget();
        Run(0.2);
        EXPECT_EQ(Placements(), std::vector<std::string>{c.placement});
        EXPECT_FALSE(Shown(m.*c.panel)) << "the advertisement's callback closed it";
        EXPECT_FALSE(m.isPausedGame);
        EXPECT_EQ(m.interstitial_count, before + 1);
        EXPECT_FALSE(GameVariables::IS_LOAD_DIALOG);
    }
}

TEST_F(MainManagerPanelsTest, WithoutAnAdvertisementAClosedPanelStillCountsTheOccasion) {
    struct Case {
        const char* name;
        bool switchOn;
        std::string flag;
    };
    // Three independent reasons for no advertisement. In the last two the panel's switch is on, so
    // it is the player's flag alone that holds the advertisement back.
    for (const Case& setting : {Case{"switch off", false, ""}, Case{"no-ads player", true, "isNoAd"},
                                Case{"VIP player", true, "isHaveVip"}}) {
        SCOPED_TRACE(setting.name);
        MainManager& m = StartController();
        // At most one of the two flags is set, so neither can cover for the other.
        data.isNoAd = setting.flag == "isNoAd";
        data.isHaveVip = setting.flag == "isHaveVip";
        for (const CloseWithAdCase& c : kCloseWithAd) {
            SCOPED_TRACE(c.name);
            config->configAd.*c.switchField = setting.switchOn ? 1 : 0;
            analytics->lines.clear();
            (m.*c.open)();
            // The close follows the opening without a frame in between, so this also covers a
            // panel that is closed while it is still growing.
            const int before = m.interstitial_count;
            (m.*c.close)().Forget();
            Run(0.2);
            EXPECT_TRUE(Placements().empty());
            EXPECT_FALSE(Shown(m.*c.panel));
            EXPECT_FALSE(m.isPausedGame);
            EXPECT_EQ(m.interstitial_count, before + 1);
        }
        // The next setting starts a controller of its own. The frame lets the destruction finish,
        // and the player data goes back to its defaults.
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
        data = GameData();
    }
}

TEST_F(MainManagerPanelsTest, AClosedPauseMenuCountsOnlyOnceItsAdvertisementHasEnded) {
    config->configAd.interstitial_menu = 1;
    // Keeps the advertisement open until Finish is called.
    ads->hold = true;
    MainManager& m = StartController();
    m.OnBtnMenuUI();
    engine::Task<void> closing = m.OnCloseMenuUI();
    // Much longer than the 0.1 s closing animation, so a panel still visible here is waiting for
    // the advertisement.
    Run(0.5);
    EXPECT_FALSE(closing.IsCompleted());
    EXPECT_TRUE(Shown(m.MenuUI));
    EXPECT_EQ(m.interstitial_count, 0);

    // The end of the advertisement releases everything that was held: the panel closes, the count
    // goes from 0 to 1 and the task completes.
    ads->Finish();
    Run(0.2);
    EXPECT_TRUE(closing.IsCompleted());
    EXPECT_FALSE(Shown(m.MenuUI));
    EXPECT_EQ(m.interstitial_count, 1);
}

TEST_F(MainManagerPanelsTest, TheBoosterShopFollowsItsOwnSwitchAndNeverShowsToANoAdsPlayer) {
    struct Case {
        int booster;
        bool noAds;
        std::vector<std::string> placements;
    };
    // The shop's ordinary switch is on in all three cases. With the booster switch at 0 still
    // nothing shows, so the booster shop does not fall back on the ordinary one.
    for (const Case& c : {Case{1, false, {"dialog_shop"}}, Case{0, false, {}}, Case{1, true, {}}}) {
        SCOPED_TRACE(testing::Message() << "booster " << c.booster << (c.noAds ? ", no ads" : ""));
        MainManager& m = StartController();
        data.isNoAd = c.noAds;
        config->configAd.interstitial_booster = c.booster;
        config->configAd.interstitial_shop = 1;
        analytics->lines.clear();
        // Set before opening, to mark this visit as the booster shop. Closing clears the mark, so
        // the next visit is an ordinary one.
        m.SetBonusShop(true);
        m.OnBtnShopUI();
        const int before = m.interstitial_count;
        m.OnCloseShopUI().Forget();
        Run(0.2);
        EXPECT_EQ(Placements(), c.placements);
        EXPECT_FALSE(m.GetBonusShop());
        EXPECT_FALSE(Shown(m.ShopUI));
        EXPECT_EQ(m.interstitial_count, before) << "the booster shop's close is not counted";
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
        data = GameData();
    }
}

TEST_F(MainManagerPanelsTest, ClosingTheShopRunsTheStartOfSceneCheckOnce) {
    GameVariables::IS_LOAD_SHOP = true;  // the menu's shop button: the check waits for the shop
    MainManager& m = StartController();
    EXPECT_TRUE(Shown(m.ShopUI)) << "the scene opened with the shop";
    // The scene started with the shop open, so the check is still outstanding. Had it run at the
    // start, this would be true already.
    EXPECT_FALSE(m.isCheckHunter);
    m.OnCloseShopUI().Forget();
    // No frame runs between the close and these two lines, so the check and the reset of the flag
    // both happen inside the call.
    EXPECT_TRUE(m.isCheckHunter);
    EXPECT_FALSE(GameVariables::IS_LOAD_SHOP);
}

TEST_F(MainManagerPanelsTest, ReturnToGameDoesNothingUnlessPausedOrWhileABonusScreenIsUp) {
    config->configAd.interstitial_menu = 1;
    MainManager& m = StartController();
    // No panel is open and the game runs, so the call must return without an advertisement and
    // without counting.
    m.OnReturnGame().Forget();
    EXPECT_TRUE(Placements().empty());
    EXPECT_EQ(m.interstitial_count, 0);

    m.OnBtnMenuUI();
    // The game is paused now, but isOnStore says that a bonus screen is up, and this alone is
    // enough to refuse. Menu, pause and count stay as they were.
    m.isOnStore = true;
    m.OnReturnGame().Forget();
    Run(0.2);
    EXPECT_TRUE(Shown(m.MenuUI));
    EXPECT_TRUE(m.isPausedGame);
    EXPECT_EQ(m.interstitial_count, 0);

    // With the flag cleared the same call goes through: one advertisement, one count, and the menu
    // closes.
    m.isOnStore = false;
    m.OnReturnGame().Forget();
    Run(0.2);
    EXPECT_EQ(Placements(), std::vector<std::string>{"dialog_pause"});
    EXPECT_FALSE(Shown(m.MenuUI));
    EXPECT_FALSE(m.isPausedGame);
    EXPECT_EQ(m.interstitial_count, 1);
}

TEST_F(MainManagerPanelsTest, ReturnToGameFromAPanelWhoseSwitchIsOffSkipsTheAdvertisementAndTheCount) {
    MainManager& m = StartController();
    for (void (MainManager::*open)() : {&MainManager::OnBtnMenuUI, &MainManager::OnBtnVipUI}) {
        config->configAd.interstitial_menu = 0;
        analytics->lines.clear();
        (m.*open)();
        m.OnReturnGame().Forget();
        Run(0.2);
        EXPECT_TRUE(Placements().empty());
        EXPECT_FALSE(m.isPausedGame);
        // The count stays at 0 here, whereas OnCloseMenuUI counts the occasion even with the
        // switch off. The two ways out of the menu differ in this.
        EXPECT_EQ(m.interstitial_count, 0);
        EXPECT_FALSE(ShadowShown());
    }
}

TEST_F(MainManagerPanelsTest, RatingPromptIsSkippedForARaterAndLeadsIntoTheWaveReward) {
    MainManager& m = StartController();
    data.isRated = true;
    m.OnRatingAppUI();
    // For a player who has rated, neither the flag nor the prompt object appears, so nothing is
    // left that would need closing.
    EXPECT_FALSE(GameVariables::IS_LOAD_RATING);
    EXPECT_FALSE(m.ratingObject.Get());

    data.isRated = false;
    m.OnRatingAppUI();
    EXPECT_TRUE(GameVariables::IS_LOAD_RATING);
    ASSERT_TRUE(m.ratingObject.Get());
    EXPECT_TRUE(m.isPausedGame);
    EXPECT_TRUE(analytics->Has("TrackConversion(conversion_scene_dialog_rate, scene_dialog_rate)"));

    m.OnCloseRatingApp();
    // The prompt is destroyed in this frame, not during the close call.
    Frame();
    EXPECT_FALSE(m.ratingObject.Get());
    EXPECT_FALSE(GameVariables::IS_LOAD_RATING);
    EXPECT_TRUE(GameVariables::IS_LOAD_WAVE);
    EXPECT_TRUE(m.isPausedGame) << "the wave reward pauses again";
    // The prompt is gone by now, so the one child is what the close put up after it.
    EXPECT_EQ(m.RatingPanel->transform().childCount(), 1);
}

TEST_F(MainManagerPanelsTest, TheNoVideoDialogFollowsTheDialogSwitchAndShowsExactlyOneText) {
    engine::Engine::RegisterTemplate("Tests/NoVideoTexts", [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("NoVideo", parent);
        auto& dialog = go->AddComponent<NoVideoDialog>();
        // Both text fields have to be filled, since the dialog switches between them and the test
        // dereferences each.
        dialog.NoVideoText = &engine::GameObject::Create("NoVideoText", &go->transform())->AddComponent<engine::Text>();
        dialog.NoInternetText = &engine::GameObject::Create("NoInternetText", &go->transform())->AddComponent<engine::Text>();
        return go;
    });
    MainManager& m = StartController();
    m.NoVideoDialog = "Tests/NoVideoTexts";
    config->configDialog.dialog_no_internet_video = 0;
    // With the dialog switch at 0 the call leaves the panel empty, even when there is no
    // connection to report.
    m.ShowNoVideoDialog(true);
    EXPECT_EQ(m.DialogPanel->transform().childCount(), 0);
    config->configDialog.dialog_no_internet_video = 1;
    for (bool noInternet : {false, true}) {
        m.ShowNoVideoDialog(noInternet);
        ASSERT_EQ(m.DialogPanel->transform().childCount(), 1);
        NoVideoDialog* dialog = m.DialogPanel->GetComponentInChildren<NoVideoDialog>();
        ASSERT_NE(dialog, nullptr);
        // The argument picks one of two opposite texts, so one is visible and the other hidden in
        // either round.
        EXPECT_EQ(dialog->NoInternetText->gameObject().activeSelf(), noInternet);
        EXPECT_EQ(dialog->NoVideoText->gameObject().activeSelf(), !noInternet);
        dialog->OnOKButton();
        Frame();
        EXPECT_EQ(m.DialogPanel->transform().childCount(), 0) << "OK destroys the dialog";
    }
}

TEST_F(MainManagerPanelsTest, DisablingButtonsTakesThemAllOutOfPlay) {
    MainManager& m = StartController();
    // The argument means "disable", so true makes the button not interactable. The sound button is
    // checked as a sample of the set.
    m.DisableAllButton(true);
    EXPECT_FALSE(m.SoundButton->interactable());
    m.DisableAllButton(false);
    EXPECT_TRUE(m.SoundButton->interactable());
}

// ---- bonus screens -------------------------------------------------------------------------

TEST_F(MainManagerPanelsTest, ASharkCaughtDuringATreasurePickWaitsAndOnlyTheLastCloseResumes) {
    MainManager& m = StartController();
    // Each bonus is announced by raising its count and then asking for its screen. A screen that
    // cannot open yet stays in the count.
    m.UpdateMermaidCount(1);
    m.OnBonusMermaidUI();
    ASSERT_TRUE(m.isStartMermaidBonus);
    EXPECT_TRUE(m.isOnStore);
    EXPECT_TRUE(m.isPausedGame);
    // A separate reference to the pick, because gameBonusObject moves on to the wheel and the test
    // still has to see the pick destroyed.
    engine::Ref<engine::GameObject> pick = m.gameBonusObject;
    EXPECT_EQ(pick->name(), "Tests/TreasurePick");

    m.UpdateSharkCount(1);
    // The request is not lost: the shark count stays at 1 and the close of the pick will look at
    // it.
    m.OnBonusSharkUI();
    EXPECT_FALSE(m.isStartSharkBonus) << "one screen at a time";
    EXPECT_EQ(m.gameBonusObject, pick);

    // This close finds a shark waiting and opens the wheel within the same call, so the game stays
    // paused from one screen to the next.
    m.OnCloseBonusMermaidUI();
    EXPECT_TRUE(m.isStartSharkBonus) << "the queued wheel opens at once";
    EXPECT_FALSE(m.isStartMermaidBonus);
    EXPECT_TRUE(m.isPausedGame);
    EXPECT_TRUE(m.isOnStore);
    EXPECT_EQ(m.gameBonusObject->name(), "Tests/LuckyWheel");
    Frame();
    EXPECT_FALSE(pick.Get()) << "the pick was destroyed";

    // Nothing is queued any more, so this close is the one that resumes the game and clears the
    // store flag. Both counts are back at 0.
    m.OnCloseBonusSharkUI();
    EXPECT_FALSE(m.isPausedGame);
    EXPECT_FALSE(m.isOnStore);
    EXPECT_EQ(m.bonusSharkCount, 0);
    EXPECT_EQ(m.bonusMermaidCount, 0);
}

TEST_F(MainManagerPanelsTest, QueuedScreensOfTheSameKindComeFirst) {
    MainManager& m = StartController();
    m.UpdateSharkCount(1);
    m.OnBonusSharkUI();
    // The queue now builds up behind the open wheel: a second shark first, then a mermaid.
    m.UpdateSharkCount(1);
    m.OnBonusSharkUI();
    m.UpdateMermaidCount(1);
    m.OnBonusMermaidUI();

    std::vector<std::string> shown{m.gameBonusObject->name()};
    // Closes whichever screen is up until none is left. Trace: wheel, second wheel because a shark
    // still waits, then the pick.
    while (m.isStartSharkBonus || m.isStartMermaidBonus) {
        if (m.isStartSharkBonus) m.OnCloseBonusSharkUI();
        else m.OnCloseBonusMermaidUI();
        // The last close leaves no screen behind, so the reference is tested before its name is
        // read.
        if (m.gameBonusObject.Live()) shown.push_back(m.gameBonusObject->name());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Tests/LuckyWheel", "Tests/LuckyWheel", "Tests/TreasurePick"}));
    EXPECT_FALSE(m.isPausedGame);
}

TEST_F(MainManagerPanelsTest, ATutorialScreenKeepsTheGamePausedAfterTheLastBonusScreen) {
    TutorialManager& tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    engine::GameObject* setPopup = engine::GameObject::Create("SetReward");
    // Hidden at first, so that the popup being visible at the end can be put down to the close of
    // the wheel.
    setPopup->SetActive(false);
    tutorial.SetReward = setPopup;
    MainManager& m = StartController();
    // Two flags are involved: IS_LOAD_TUTORIAL says that a tutorial screen is up, and the one set
    // next says that the bonus interrupted it.
    GameVariables::IS_LOAD_TUTORIAL = true;
    m.SeetBoolTutorialWithin(true);
    m.UpdateSharkCount(1);
    m.OnBonusSharkUI();
    m.OnCloseBonusSharkUI();
    EXPECT_TRUE(m.isPausedGame);
    EXPECT_TRUE(setPopup->activeSelf()) << "the interrupted set popup is back";
    // The close uses up the interruption flag, so a later bonus screen does not bring the popup
    // back a second time.
    EXPECT_FALSE(m.GetBoolTutorialWithin());
}

TEST_F(MainManagerPanelsTest, TheGoldenTimeDoesNotPauseAndLeavesTheStoreFlagSet) {
    MainManager& m = StartController();
    m.OnBonusMarlinUI();
    EXPECT_TRUE(m.GetIsPlayMarlin());
    EXPECT_TRUE(m.isOnStore);
    // Unlike the pick and the wheel, this bonus runs during play. It sets the store flag without
    // stopping time.
    EXPECT_FALSE(m.isPausedGame);
    ASSERT_TRUE(m.marlinBonusObject.Get());
    // The bonus has its own object and hangs under the countdown panel, apart from
    // gameBonusObject, which holds the pausing screens.
    EXPECT_EQ(&m.marlinBonusObject->transform().parent()->gameObject(), m.CountDownPanel.Get());

    m.OnCloseBonusMarlinUI();
    EXPECT_FALSE(m.GetIsPlayMarlin());
    // Closing ends the bonus but leaves isOnStore set, and while it is set OnReturnGame does
    // nothing.
    EXPECT_TRUE(m.isOnStore);
    EXPECT_TRUE(analytics->Has("TrackConversion(conversion_scene_game)"));

    // Only a treasure pick or a lucky wheel that closes clears it.
    m.UpdateSharkCount(1);
    m.OnBonusSharkUI();
    // With nothing queued, the close of the wheel clears the flag that the golden time left
    // behind.
    m.OnCloseBonusSharkUI();
    EXPECT_FALSE(m.isOnStore);
}

}  // namespace
}  // namespace reef::test
