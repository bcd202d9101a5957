// The game scene controller's progress: the level bar that gold fills, the laser power bar that
// catches fill (and the laser's whole cycle through the cannon), the wave-change background
// wipe, the coin-regeneration pop, the start-of-scene check and the expedition reveal.

#include "shell/MainManagerTestFixture.h"

#include "cannon/BulletController.h"
#include "cannon/CoinRegenController.h"
#include "cannon/GunController.h"
#include "engine/app/Input.h"
#include "engine/app/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "progression/ExpeditionManager.h"
#include "progression/HunterCrestAnimation.h"
#include "rewards/DialogManager.h"
#include "shell/GoldLedger.h"
#include "shell/PlayReport.h"

namespace reef::test {
namespace {

class MainManagerProgressTest : public MainManagerTest {
protected:
    void SetUp() override {
        MainManagerTest::SetUp();
        config->configWeapon.laser_percentage_per_unit = 0.25f;
        config->configExpedition.isExpeditionEnabled = 1;
        GoldLedger::Run().Clear();
        PlayReport::Run().Clear();
    }

    /// A returning player at `level` with the given relic level and reveal flag; the controller
    /// and the scene objects of this Part, started.
    MainManager& StartAt(int level, int hunterLevel = 0, bool revealPlayed = false, int gold = 1000) {
        StoreReturningPlayer(3, level, gold, 50, 13);
        engine::PlayerPrefs::SetInt("HunterLevel", hunterLevel);
        engine::PlayerPrefs::SetInt("IsPlayedExpeditionAnim", revealPlayed ? 1 : 0);
        engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
        engine::PlayerPrefs::Save();
        MainManager& m = MakeController();
        m.BlueLayer->SetFillAmount(0);  // the scene's bar starts empty
        m.HunterLevelText = &Label("HunterLevelText");
        for (auto* field : {&m.ExpeditionButton, &m.ExpeditionImage, &m.ExpeditionText, &m.BinoscularUI,
                            &m.ExpeditionAnimationUI, &m.ExpeditionShadow}) {
            engine::GameObject& go = UiObject("Expedition");
            go.SetActive(false);
            *field = &go;
        }
        m.ExpeditionButton->transform().SetPosition({8, 2, 0});
        m.ExpeditionImage->transform().SetPosition({8, 2, 0});
        m.BinoscularUI->transform().SetPosition({0, 0.5f, 0});
        for (engine::Sprite* s : {&bg0, &bg1, &bg2, &bg3}) m.BackgroundSprites.push_back(s);
        engine::GameObject& back = UiObject("MainBackground");
        m.MainBackground = &back.AddComponent<engine::Image>();
        m.MainBackground->SetSprite(&bg0);
        m.LayerBackground = &UiObject("LayerBackground").AddComponent<engine::Image>();
        m.LayerBackground->SetFillAmount(0);
        engine::GameObject& sweep = *engine::GameObject::Create("WaveParticle");
        sweep.transform().SetPosition({11, 0, 0});
        sweep.SetActive(false);
        m.WaveParticle = &sweep;
        Frame();
        return m;
    }

    /// A cannon that can fire its laser: camera, muzzle, a one-bullet pool.
    GunController& MakeCannon() {
        engine::GameObject& camera = *engine::GameObject::Create("Camera");
        camera.SetTag(engine::Camera::kMainCameraTag);
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>();
        engine::Engine::RegisterTemplate("Tests/Bullet", [](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create("Bullet", parent);
            go->AddComponent<BulletController>();
            return go;
        });
        engine::WakeBatch batch;
        engine::GameObject& cannon = *engine::GameObject::Create("Cannon");
        cannon.transform().SetPosition({0, -4.5f, 0});
        GunController& gun = cannon.AddComponent<GunController>();
        gun.BulletObject = "Tests/Bullet";
        gun.BulletAmount = 1;
        return gun;
    }

    void Tap(engine::Vector2 designPx) {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(designPx);
        engine::Input::PointerUp(designPx);
        Frame();
        engine::Input::BeginFrame();
    }

    static float Stored() { return engine::PlayerPrefs::GetFloat("PowerBar"); }

    engine::Sprite bg0, bg1, bg2, bg3;
};

// ---- level progress ----------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    int level;
    std::vector<int> catches;
    std::vector<float> fills;  // the bar after each catch
    int finalLevel;
};

class LevelProgressTest : public MainManagerProgressTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelProgressTest, GoldFillsTheLevelBarByItsShareOfTheLevelSquared) {
    const LevelCase& c = GetParam();
    MainManager& m = StartAt(c.level);
    for (size_t i = 0; i < c.catches.size(); ++i) {
        m.OnCheckLevelStage(c.catches[i]);
        EXPECT_NEAR(m.BlueLayer->fillAmount(), c.fills[i], 1e-5f) << "after catch " << i;
    }
    EXPECT_EQ(m.GetCurrentLevel(), c.finalLevel);
    EXPECT_EQ(data.GetLevelStage(), c.finalLevel);
    EXPECT_EQ(m.LevelText->text(), std::to_string(c.finalLevel));
    EXPECT_EQ(m.HunterLevelText->text(), std::to_string(c.finalLevel));
    EXPECT_TRUE(analytics->Has("TrackConversion(conversion_complete_lv_" + std::to_string(c.finalLevel - 1) + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelProgressTest,
    ::testing::Values(LevelCase{"AnyPayingCatchAtLevel1", 1, {7}, {0.0f}, 2},
                      LevelCase{"HundredGoldAtLevel10", 10, {40, 40, 40}, {0.4f, 0.8f, 0.0f}, 11},
                      LevelCase{"NineHundredGoldAtLevel30", 30, {450, 450}, {0.5f, 0.0f}, 31},
                      // One catch raises one level at most; what it would fill beyond is lost.
                      LevelCase{"OverflowIsLost", 2, {100, 3}, {0.0f, 1.0f / 3.0f}, 3}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(MainManagerProgressTest, ReachingLevelSevenAnnouncesTheExpeditionOnce) {
    MainManager& m = StartAt(6);
    m.OnCheckLevelStage(36);
    EXPECT_EQ(m.level, 7);
    EXPECT_TRUE(m.ExpeditionAnimationUI->activeSelf());
    EXPECT_TRUE(m.BinoscularUI->activeSelf());
    EXPECT_TRUE(m.ExpeditionShadow->activeSelf());
    EXPECT_TRUE(m.isPausedGame);

    // A player whose reveal has played sees no announcement when a later level is reached.
    TearDown();
    SetUp();
    MainManager& played = StartAt(6, 0, true);
    played.OnCheckLevelStage(36);
    EXPECT_EQ(played.level, 7);
    EXPECT_FALSE(played.ExpeditionAnimationUI->activeSelf());
    EXPECT_FALSE(played.isPausedGame);
}

// ---- the expedition reveal ---------------------------------------------------------------------

TEST_F(MainManagerProgressTest, TheAnnouncementsOkPlaysTheRevealOnUnscaledTimeAndResumes) {
    MainManager& m = StartAt(6);
    m.OnCheckLevelStage(36);
    m.OnBtnOKExpedition();
    EXPECT_FALSE(m.ExpeditionAnimationUI->activeSelf());
    EXPECT_FALSE(m.ExpeditionShadow->activeSelf());
    EXPECT_EQ(data.isPlayedExpeditionAnim, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the reveal plays with the game paused";

    // 0.5 s wait, 0.5 s rise, 0.2 s pulse, 0.2 s back, 0.5 s flight into the button.
    Run(0.75);
    EXPECT_NEAR(m.BinoscularUI->transform().position().y, 0.5f + 1.0f, 0.1f) << "half-way up its rise";
    Run(0.6);
    EXPECT_FALSE(m.ExpeditionButton->activeSelf()) << "hidden while the binoculars pulse";
    Run(0.1);
    EXPECT_TRUE(m.ExpeditionButton->activeSelf()) << "shown when the binoculars are back to size";
    EXPECT_FALSE(m.ExpeditionImage->activeSelf());
    Run(0.4);
    EXPECT_TRUE(m.isPausedGame);
    Run(0.1);
    EXPECT_FALSE(m.BinoscularUI->activeSelf());
    EXPECT_TRUE(m.ExpeditionImage->activeSelf());
    EXPECT_TRUE(m.ExpeditionText->activeSelf());
    EXPECT_EQ(m.ExpeditionButton->transform().position(), (engine::Vector3{8, 2, 0})) << "dropped back into its place";
    EXPECT_FALSE(m.isPausedGame);
}

TEST_F(MainManagerProgressTest, TheAnnouncementsOpenChoiceLeavesTheRevealForTheNextSceneStart) {
    MainManager& m = StartAt(6);
    m.ExpeditionTemplate = "Tests/Expedition";
    m.ExpeditionPanel = &UiObject("ExpeditionPanel");
    engine::Engine::RegisterTemplate("Tests/Expedition", [](engine::Transform* parent) {
        engine::GameObject* screen = engine::GameObject::CreateWith<engine::RectTransform>("Expedition", parent);
        engine::GameObject* top = engine::GameObject::CreateWith<engine::RectTransform>("Top", &screen->transform());
        screen->AddComponent<ExpeditionManager>().TopPanel = top;
        return screen;
    });
    m.OnCheckLevelStage(36);
    m.OnBtnExpedition();
    EXPECT_FALSE(m.ExpeditionAnimationUI->activeSelf());
    EXPECT_FALSE(m.BinoscularUI->activeSelf());
    EXPECT_EQ(m.ExpeditionPanel->transform().childCount(), 1);
    // The screen was opened: its panels, hidden when it woke, are shown.
    ExpeditionManager* screen = m.ExpeditionPanel->GetComponentInChildren<ExpeditionManager>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->TopPanel->activeSelf());
    EXPECT_EQ(data.isPlayedExpeditionAnim, 0);
}

// ---- the start-of-scene check ------------------------------------------------------------------

struct CheckCase {
    const char* name;
    int level;
    int hunterLevel;
    bool revealPlayed;
    int expeditionEnabled;
    bool reveal;      // the reveal plays
    bool crest;       // the crest sequence runs (after the reveal, when both apply)
};

class StartOfSceneCheckTest : public MainManagerProgressTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(StartOfSceneCheckTest, TakesTheFirstBranchThatApplies) {
    const CheckCase& c = GetParam();
    config->configExpedition.isExpeditionEnabled = c.expeditionEnabled;
    const bool plainStart = !c.reveal && !c.crest;
    std::vector<std::string> calls;
    // The crest sequence reaches the real pool; the plain start goes through the hook.
    StandIn<FishPool> pool;
    if (plainStart) ServiceManager::AddService<FishPool>(pool.get());
    MainManager::Links().resumeFishPool = [&](FishPool&) { calls.push_back("ResumeFishPool"); };
    // 125 s after the stored last play: the stage start pays 12 coins for the time away.
    clock.SetLocal(2026, 1, 1, 10, 2, 5);
    engine::GameObject::Create("CoinRegen")->AddComponent<CoinRegenController>();
    // The dialog box that tells the pay-out.
    DialogManager& notice = engine::GameObject::Create("DialogManager")->AddComponent<DialogManager>();
    notice.DialogPanel = &UiObject("DialogPanel");
    notice.DialogPanel->SetActive(false);
    HunterCrestAnimation& crest = engine::GameObject::Create("HunterCrest")->AddComponent<HunterCrestAnimation>();
    auto offline = [] { return GoldLedger::Run().Credited(GoldAccount::kOffline); };

    MainManager& m = StartAt(c.level, c.hunterLevel, c.revealPlayed);
    EXPECT_TRUE(m.isCheckHunter);
    // The crest show plays first (2 s); the notice of the time away comes at its end.
    if (c.reveal || !c.crest) {
        EXPECT_TRUE(m.isPausedGame) << "by the reveal, or by the notice of the time away";
    } else {
        EXPECT_FALSE(notice.IsShowing()) << "not before the crest show has ended";
    }
    EXPECT_EQ(m.BinoscularUI->activeSelf(), c.reveal);
    if (!c.reveal) {
        // The plain start, or the crest sequence, which ends (after 2 s) by starting the stage itself.
        if (c.crest) Run(2.1);
        EXPECT_EQ(calls, plainStart ? std::vector<std::string>{"ResumeFishPool"} : std::vector<std::string>{});
        EXPECT_EQ(offline(), 12);
        EXPECT_TRUE(crest.IsCounting()) << "the stage clock runs";
        EXPECT_TRUE(notice.IsShowing());
        EXPECT_TRUE(m.isPausedGame) << "the notice holds the game until it is closed";
    } else {
        EXPECT_EQ(offline(), 0) << "the reveal comes first";
        EXPECT_FALSE(crest.IsCounting());
    }
    Run(2.5);  // a reveal from the scene start ends after 2.4 s
    if (c.reveal) {
        if (c.crest) Run(2.1);  // then the crest sequence
        EXPECT_EQ(data.isPlayedExpeditionAnim, 1);
        EXPECT_TRUE(m.ExpeditionButton->activeSelf());
        EXPECT_TRUE(m.ExpeditionImage->activeSelf());
        EXPECT_TRUE(notice.IsShowing()) << "the time away is told after the reveal";
        EXPECT_TRUE(m.isPausedGame);
    }
    notice.CloseDialog();
    EXPECT_FALSE(m.isPausedGame);
    // However the stage began, it began once: the clock runs and the time away paid once.
    EXPECT_TRUE(crest.IsCounting());
    EXPECT_EQ(offline(), 12);
    // A later return from a panel does not repeat the check.
    calls.clear();
    data.isNoAd = true;
    m.PauseGame();
    m.OnReturnGame().Forget();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(offline(), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartOfSceneCheckTest,
    ::testing::Values(CheckCase{"RevealNotPlayedPastLevel6", 8, 0, false, 1, true, false},
                      CheckCase{"RevealThenTheCrest", 8, 1, false, 1, true, true},
                      CheckCase{"CrestLevelAbove0", 3, 2, true, 1, false, true},
                      CheckCase{"ExpeditionSwitchedOff", 8, 2, false, 0, false, false},
                      CheckCase{"NothingSpecial", 3, 0, false, 1, false, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// ---- the power bar and the laser ---------------------------------------------------------------

TEST_F(MainManagerProgressTest, EachCatchFillsThePowerBarOneUnitAheadOfTheStoredValue) {
    GunController& gun = MakeCannon();
    MainManager& m = StartAt(3);
    Run(0.1);
    struct Step {
        float stored, shown;
        bool armed;
    };
    const Step steps[] = {
        {0.25f, 0.5f, false}, {0.5f, 0.75f, false}, {0.75f, 1.0f, true},
        {1.0f, 1.0f, true},  // armed: the stored value keeps growing
        {1.25f, 1.0f, true},
    };
    engine::LogCapture log;
    for (const Step& s : steps) {
        m.OnCheckBarPower();
        EXPECT_FLOAT_EQ(Stored(), s.stored);
        EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), s.shown);
        EXPECT_EQ(m.isLaserOn, s.armed);
        EXPECT_FLOAT_EQ(m.GetPowerBar(), s.stored);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "the laser gun was armed once";
    Run(1.3);
    EXPECT_TRUE(gun.isLaserOn);

    m.ResetBarPower();
    EXPECT_FLOAT_EQ(Stored(), 0.0f);
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 0.0f);
    EXPECT_FALSE(m.isLaserOn);
}

TEST_F(MainManagerProgressTest, TheLaserCycleArmsFromCatchesFiresOnATapAndArmsAgainAfterItsReturn) {
    GunController& gun = MakeCannon();
    MainManager& m = StartAt(3);
    Run(0.1);
    for (int i = 0; i < 3; ++i) m.OnCheckBarPower();
    Run(1.3);  // the cannon sinks and the laser gun rises: 0.6 s each
    ASSERT_TRUE(gun.isLaserOn);

    Tap({960, 200});  // straight up the field
    EXPECT_FLOAT_EQ(Stored(), 0.0f) << "firing empties the bar through the controller";
    EXPECT_FALSE(m.isLaserOn);
    EXPECT_EQ(PlayReport::Run().lasers(), 1);
    Run(3.6);  // 1.5 s beam, 2 s fade
    Run(2.2);  // 1 s down, 1 s back up
    EXPECT_FALSE(gun.isLaserOn);
    EXPECT_FALSE(gun.isDisable);

    for (int i = 0; i < 3; ++i) m.OnCheckBarPower();
    EXPECT_TRUE(m.isLaserOn);
    Run(1.3);
    EXPECT_TRUE(gun.isLaserOn) << "the next full bar arms it again";
}

// The beam's own catches can fill the bar while the laser fires or returns; the cannon cannot
// arm then, so the bar must neither claim it armed nor be forgotten once the cannon is back.
TEST_F(MainManagerProgressTest, ABarFilledDuringTheBeamArmsTheLaserOnceTheCannonIsBack) {
    GunController& gun = MakeCannon();
    MainManager& m = StartAt(3);
    Run(0.1);
    for (int i = 0; i < 3; ++i) m.OnCheckBarPower();
    Run(1.3);
    ASSERT_TRUE(gun.isLaserOn);
    Tap({960, 200});
    Run(0.5);  // the beam is out
    for (int i = 0; i < 3; ++i) m.OnCheckBarPower();
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 1.0f);
    EXPECT_FALSE(m.isLaserOn) << "a firing laser cannot arm";

    Run(3.6 + 2.2);  // the beam fades and the cannon comes back: the full bar arms it at once
    EXPECT_TRUE(m.isLaserOn);
    EXPECT_TRUE(gun.isLaserOn);
    Tap({960, 200});
    EXPECT_EQ(PlayReport::Run().lasers(), 2);
}

TEST_F(MainManagerProgressTest, TheSceneShowsTheSavedPowerBarWithoutTheExtraUnit) {
    engine::PlayerPrefs::SetFloat("PowerBar", 0.5f);
    MakeCannon();
    MainManager& m = StartAt(3);
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 0.5f);
    m.OnCheckBarPower();
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 1.0f);
    EXPECT_TRUE(m.isLaserOn) << "0.75 stored, one unit ahead shows full";
}

// ---- the wave-change wipe ----------------------------------------------------------------------

TEST_F(MainManagerProgressTest, AWaveChangeWipesInTheNextBackgroundOverFourSecondsOfGameTime) {
    MainManager& m = StartAt(3);
    m.OnChangeStage();
    EXPECT_EQ(m.LayerBackground->sprite(), &bg1);
    EXPECT_TRUE(m.WaveParticle->activeSelf());

    Run(2.0);
    EXPECT_NEAR(m.LayerBackground->fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(m.MainBackground->sprite(), &bg0);

    // Paused, the wipe and its sweep hold still; the wall clock goes on.
    m.PauseGame();
    const engine::Vector3 sweepAt = m.WaveParticle->transform().position();
    Run(3.0);
    EXPECT_NEAR(m.LayerBackground->fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(m.WaveParticle->transform().position(), sweepAt);
    m.ResumeGame();

    Run(2.05);
    EXPECT_EQ(m.MainBackground->sprite(), &bg1) << "the wipe ends at 4 s";
    EXPECT_FLOAT_EQ(m.LayerBackground->fillAmount(), 0.0f);
    EXPECT_TRUE(m.WaveParticle->activeSelf()) << "the sweep takes 0.3 s longer";
    Run(0.3);
    EXPECT_FALSE(m.WaveParticle->activeSelf());
    EXPECT_EQ(m.WaveParticle->transform().position(), (engine::Vector3{11, 0, 0})) << "back where it rests";
    EXPECT_EQ(PlayReport::Run().waves(), 1);
}

TEST_F(MainManagerProgressTest, WaveChangesCycleTheBackgroundsFromTheSecond) {
    MainManager& m = StartAt(3);
    std::vector<const engine::Sprite*> shown;
    for (int i = 0; i < 5; ++i) {
        m.OnChangeStage();
        Run(4.5);
        shown.push_back(m.MainBackground->sprite());
    }
    EXPECT_EQ(shown, (std::vector<const engine::Sprite*>{&bg1, &bg2, &bg3, &bg0, &bg1}));
}

// ---- coin regeneration and the gold ledger -----------------------------------------------------

TEST_F(MainManagerProgressTest, ARegeneratedCoinPopsUpAndCreditsOneGold) {
    MainManager& m = StartAt(3, 0, false, 5);
    engine::GameObject& panel = UiObject("CoinRegenPanel");
    m.CoinRegenPanel = &panel.AddComponent<engine::CanvasGroup>();
    m.CoinRegenPanel->SetAlpha(0);
    m.CoinRegenText = &Label("CoinRegenText");
    m.RegenPosition = {-6, 4, 0};

    m.OnCheckCoinRegen();
    EXPECT_EQ(m.CoinRegenText->text(), "+1");
    EXPECT_EQ(m.TotalGold, 6);
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kCoinRegen), 1);
    Run(0.1);
    EXPECT_NEAR(m.CoinRegenPanel->alpha(), 1.0f, 0.05f);
    Run(0.5);
    EXPECT_NEAR(m.CoinRegenPanel->alpha(), 0.0f, 0.05f);
    EXPECT_GT(panel.transform().position().y, 4.5f);
    Run(1.5);
    EXPECT_EQ(panel.transform().position(), m.RegenPosition) << "back in place after its 2 s rise";
}

TEST_F(MainManagerProgressTest, EveryChangeOfGoldIsPostedToTheLedger) {
    MainManager& m = StartAt(3, 0, false, 100);
    const int start = data.current_gold;
    m.UpdateGoldText(30, GoldAccount::kCatch);
    m.UpdateGoldText(-12);  // no shot this frame, no shop open
    data.current_gold += 50;  // a component changed the record itself...
    m.SetGoldTotal();         // ...and told the controller
    m.UpdateGoldText(0);

    const GoldLedger& ledger = GoldLedger::Run();
    EXPECT_EQ(ledger.Credited(GoldAccount::kCatch), 30);
    EXPECT_EQ(ledger.Debited(GoldAccount::kOther), 12);
    EXPECT_EQ(ledger.Credited(GoldAccount::kRecord), 50);
    EXPECT_EQ(ledger.net(), data.current_gold - start);
    EXPECT_EQ(ledger.postings(), 3);
}

}  // namespace
}  // namespace reef::test
