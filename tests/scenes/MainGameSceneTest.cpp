// "Scenes/MainGame" run headless by the frame driver, as the program runs it: the start-up
// sequence, the first-play grant and the saves it leaves, and the HUD's buttons driving the
// controller (panels, pause, sound and language).

#include "scenes/MainGameScene.h"

#include "GameSceneFixture.h"

#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/host/Host.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/TextController.h"
#include "cannon/GunController.h"
#include "shell/GoldLedger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using engine::GameObject;
using reef::GameVariables;
using reef::MainManager;
using reef::ServiceManager;

// Starts the game scene in the headless host, waits for its controller, then presses HUD buttons
// or calls the controller and checks panels, time scale, captions, gold and saved values.
// StartScene comes first in each test, since the controller and the other services exist only
// after it. Clicks go straight to the button's handler, and Run then gives animations and timers
// the frames they need. Saved values are read in two ways: directly from PlayerPrefs while the
// host runs, and through StoredInt after Quit has released the store.
class MainGameSceneTest : public GameSceneFixture {
protected:
    /// Starts the scene and runs until its controller has initialised (at most 5 seconds).
    MainManager& StartScene() {
        m_host = std::make_unique<engine::Host>(Options());
        m_host->Start(scenes::kMainGameScene);
        for (int i = 0; i < 300 && !Controller(); ++i) m_host->StepFrame();
        MainManager* main = Controller();
        EXPECT_NE(main, nullptr) << "the controller never initialised";
        return *main;
    }
    // Adds up frame lengths until the time is reached, so it runs at least the asked time;
    // rounding in the sum may add one frame. The waits below leave room for that.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) m_host->StepFrame();
    }
    /// A value of the store the run left.
    int StoredInt(const std::string& key) const {
        // Opens the store file itself, so it belongs after Quit; during a run the host has the
        // store open and the closing call here would take it away. A missing key gives -1, which
        // no saved count or balance in these tests equals.
        engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
        int value = engine::PlayerPrefs::GetInt(key, -1);
        engine::PlayerPrefs::Close();
        return value;
    }

    static GameObject& Named(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    static GameObject& Child(const engine::Ref<GameObject>& parent, const std::string& path) {
        // The path is relative to the parent and its parts are joined by slashes. This also
        // reaches children of a closed panel, as the shop check in the panel test relies on.
        engine::Transform* t = parent->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    static void Click(GameObject& go) {
        engine::Button* button = go.GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << go.name();
        // Checked before the press, so that a disabled button is reported here and not later as a
        // panel that failed to open.
        ASSERT_TRUE(button->IsInteractable()) << go.name();
        button->Click();
    }
    static std::string Caption(GameObject& go) {
        // The true argument includes inactive children, so the caption of a hidden panel can be
        // read as well.
        engine::Text* text = go.GetComponentInChildren<engine::Text>(true);
        return text ? text->text() : std::string("(no text)");
    }

};

TEST_F(MainGameSceneTest, AFirstRunGrantsTheShellsAndASecondRunCountsAgain) {
    // Captures from before the first start to the end of the second run, so the error count at the
    // end covers both.
    engine::LogCapture log;
    MainManager& first = StartScene();
    EXPECT_EQ(first.TotalCash, 100);
    EXPECT_EQ(Caption(Named("Shells")), "100");
    // The first gold comes from the tutorial's coin step, not from the scene start.
    EXPECT_EQ(Caption(Named("Gold")), "0");
    EXPECT_EQ(Caption(Named("LevelText")), "1");
    Run(5);
    // Quitting commits the store and frees the host, and both have to happen before StoredInt
    // opens the file.
    Quit();
    EXPECT_EQ(StoredInt("GamePlayedCount"), 1);
    EXPECT_EQ(StoredInt("CurrentShell"), 100);

    // Clears what lives in memory but leaves the folder, so the second run finds the first one's
    // save, as a restarted program would. The balance staying at 100 shows that the grant depends
    // on the saved record.
    NewProcess();
    MainManager& second = StartScene();
    EXPECT_EQ(second.TotalCash, 100) << "no second grant";
    EXPECT_EQ(second.TotalGold, 0) << "no grant at a scene start";
    Run(1);
    Quit();
    EXPECT_EQ(StoredInt("GamePlayedCount"), 2);
    EXPECT_EQ(StoredInt("CurrentShell"), 100);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "every sprite, sound and table of the scene is there";
}

TEST_F(MainGameSceneTest, PausingTheAppSavesTheRecordWhileTheSceneRuns) {
    MainManager& main = StartScene();
    const int startGold = main.TotalGold;
    main.UpdateGoldText(40);
    m_host->engine().BroadcastApplicationPause(true);
    // Read straight from the open store with the scene still running: the pause broadcast alone
    // must have written the record, without the help of a shutdown.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GamePlayedCount"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentGold"), startGold + 40);
}

TEST_F(MainGameSceneTest, ThePauseButtonOpensThePauseMenuAndResumeReturnsToTheGame) {
    MainManager& main = StartScene();
    ServiceManager::GetService<reef::GameData>()->isNoAd = true;  // no advertisement in the way
    Click(Named("MenuButton"));
    // Time scale is 0 from here on, yet the menu still has to grow to full size, so its opening
    // animation cannot depend on scaled time.
    Run(0.3);
    ASSERT_TRUE(main.MenuUI->activeSelf());
    EXPECT_TRUE(main.Shadow->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_NEAR(main.MenuUI->transform().localScale().x, 1.0f, 1e-3f);

    Click(Child(main.MenuUI, "Content/Resume"));
    Run(0.2);
    EXPECT_FALSE(main.MenuUI->activeSelf());
    EXPECT_FALSE(main.Shadow->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // One trip through the pause menu leaves the counter at 1, although isNoAd is set and no
    // advertisement is shown.
    EXPECT_EQ(main.interstitial_count, 1);
}

TEST_F(MainGameSceneTest, ThePauseMenuSwitchesLanguageAndSoundForTheWholeHud) {
    MainManager& main = StartScene();
    EXPECT_EQ(Caption(Child(engine::Ref<GameObject>(&Named("ShopButton")), "Caption")), "Shop");
    Click(Named("MenuButton"));
    Run(0.3);
    GameObject& title = Child(main.MenuUI, "Title");
    EXPECT_EQ(Caption(title), "Paused");

    // No frame is stepped before the checks: the click itself must relabel everything, including
    // HUD buttons outside the pause menu and the title found earlier.
    Click(Child(main.MenuUI, "Content/Language"));
    EXPECT_EQ(GameVariables::LANGUAGE, "vietnamese");
    EXPECT_EQ(Caption(title), "Tạm dừng");
    EXPECT_EQ(Caption(Child(main.MenuUI, "Content/Resume")), "Tiếp tục");
    EXPECT_EQ(Caption(Child(engine::Ref<GameObject>(&Named("ShopButton")), "Caption")), "Cửa hàng");
    EXPECT_EQ(Caption(Child(engine::Ref<GameObject>(&Named("MissionButton")), "Caption")), "Nhiệm vụ");
    // The controller's image and the icon inside the menu are checked separately because both show
    // the language and have to change together. Index 1 is the Vietnamese picture.
    EXPECT_EQ(main.LanguageImage->sprite(), main.LanguageSprite[1]);
    EXPECT_EQ(Child(main.MenuUI, "Content/Language/Icon").GetComponent<engine::Image>()->sprite(), main.LanguageSprite[1]);

    Click(Child(main.MenuUI, "Content/Sound"));
    EXPECT_FALSE(GameVariables::IS_SOUND);
    EXPECT_TRUE(main.Main_music->mute());
    const engine::Sprite* off = main.SoundSprites[2];
    // Without the null and name checks, two missing sprites would compare equal below and the icon
    // test would pass with nothing shown.
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->name, "button_sound_off");
    EXPECT_EQ(main.SoundButton->GetComponent<engine::Image>()->sprite(), off);
    EXPECT_EQ(Child(main.MenuUI, "Content/Sound/Icon").GetComponent<engine::Image>()->sprite(), off);

    // The switches are stored with the record.
    m_host->engine().BroadcastApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString("StoredLanguageCode"), "vietnamese");
    // The switch is stored as the text \"False\", not as a number, so it has to be read with
    // GetString.
    EXPECT_EQ(engine::PlayerPrefs::GetString("CommonAudioEnabled"), "False");
}

TEST_F(MainGameSceneTest, HudButtonsOpenTheirPanelsAndTheCloseButtonsCloseThem) {
    MainManager& main = StartScene();
    ServiceManager::GetService<reef::GameData>()->isNoAd = true;
    struct Case {
        const char* button;
        // A pointer to member lets one loop body handle three panels; main.*c.panel picks the
        // controller's field for the row.
        engine::Ref<GameObject> MainManager::*panel;
        // The size at which the panel comes to rest, which differs by panel: the shop stops at 0.8
        // and VIP at 0.9. A check against 1 would fail for both.
        float scale;
    };
    for (const Case& c : {Case{"ShopButton", &MainManager::ShopUI, 0.8f}, Case{"MissionButton", &MainManager::MissionUI, 1.0f},
                          Case{"VipButton", &MainManager::VipUI, 0.9f}}) {
        SCOPED_TRACE(c.button);
        const engine::Ref<GameObject>& panel = main.*c.panel;
        Click(Named(c.button));
        Run(0.3);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(main.isPausedGame);
        EXPECT_NEAR(panel->transform().localScale().x, c.scale, 1e-3f);
        Click(Child(panel, "Close"));
        // Closing is animated, so the panel is still given 0.2 seconds before it must be inactive
        // and the game unpaused.
        Run(0.2);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(main.isPausedGame);
    }
    EXPECT_EQ(Caption(Child(main.ShopUI, "Content/Shells")), "100") << "the shop shows the shells too";
}

TEST_F(MainGameSceneTest, TheWheelIsPlayedThroughItsButtonsAndItsExitAppearsWithTheFirstPrize) {
    MainManager& main = StartScene();
    // Raises the shark count by one before the bonus is opened, in the way the mermaid test does
    // with its own count.
    main.UpdateSharkCount(1);
    main.OnBonusSharkUI();
    ASSERT_NE(main.gameBonusObject.Get(), nullptr);
    EXPECT_TRUE(main.isPausedGame);
    Run(0.3);
    GameObject& exit = Child(main.gameBonusObject, "Panel/Close");
    EXPECT_FALSE(exit.activeSelf()) << "no way out before the first prize";
    GameObject& spin = Child(main.gameBonusObject, "Panel/Content/Spin");
    Click(spin);
    // The same button starts and stops the wheel. Its caption has to read \"Stop\" before the
    // second press, or that press would not mean stopping.
    Run(2.1);
    EXPECT_EQ(Caption(spin), "Stop");
    Click(spin);
    Run(4.5);  // it slows, the prize shows and is credited
    EXPECT_GT(reef::GoldLedger::Run().Credited(reef::GoldAccount::kWheel), 0);
    ASSERT_TRUE(exit.activeSelf());
    Click(exit);
    Run(0.1);
    EXPECT_FALSE(main.isStartSharkBonus);
    EXPECT_FALSE(main.isPausedGame);
    // Closing must remove the bonus object from its panel, not just hide it; otherwise a finished
    // wheel would stay behind under the next one.
    EXPECT_EQ(main.BonusPanel->transform().childCount(), 0);
}

TEST_F(MainGameSceneTest, TheTreasurePickShufflesThenPaysTheChestPicked) {
    MainManager& main = StartScene();
    main.UpdateMermaidCount(1);
    main.OnBonusMermaidUI();
    ASSERT_NE(main.gameBonusObject.Get(), nullptr);
    // The chests are shuffled first, and the pick is made only after these 6.3 seconds.
    Run(6.3);
    GameObject& chest = Child(main.gameBonusObject, "Panel/Content/2");
    Click(chest);
    Run(3.2);
    const long long paid = reef::GoldLedger::Run().Credited(reef::GoldAccount::kTreasure);
    // Which prize lies under chest 2 depends on the shuffle, so either amount is right. The ledger
    // was cleared in SetUp, so the treasure account holds this one payment only.
    EXPECT_TRUE(paid == 100 || paid == 300) << paid;
    Click(Child(main.gameBonusObject, "Panel/Close"));
    Run(0.1);
    EXPECT_FALSE(main.isStartMermaidBonus);
    EXPECT_FALSE(main.isPausedGame);
}

TEST_F(MainGameSceneTest, TheGoldenTimeFliesIntoTheHudCountsDownOnGameTimeAndEndsItself) {
    MainManager& main = StartScene();
    main.OnBonusMarlinUI();
    EXPECT_TRUE(main.GetIsPlayMarlin());
    // Unlike the wheel and the treasure pick, this bonus runs during play, so the game must not be
    // paused.
    EXPECT_FALSE(main.isPausedGame);
    // Long enough for the panel to fly to its place in the HUD and for the gun to receive the
    // bonus; the position is compared only once it has arrived.
    Run(6);
    auto* gun = ServiceManager::GetService<reef::GunController>();
    EXPECT_TRUE(gun->isHaveBonus);
    GameObject& panel = Child(main.marlinBonusObject, "CountDownPanel");
    EXPECT_NEAR(panel.transform().position().x, main.GetCountDownPosition().x, 1e-3f);
    EXPECT_NEAR(panel.transform().position().y, main.GetCountDownPosition().y, 1e-3f);
    // No button is pressed: the countdown has to run out by itself within these 20 seconds and
    // take the bonus from the gun.
    Run(20);
    EXPECT_FALSE(gun->isHaveBonus);
    EXPECT_FALSE(main.GetIsPlayMarlin());
    EXPECT_TRUE(main.isOnStore);
}

TEST_F(MainGameSceneTest, CaughtFishGoldFloatsFromThePool) {
    StartScene();
    ASSERT_TRUE(ServiceManager::ServiceAvailable<reef::TextController>());
    reef::TextController& pool = *ServiceManager::GetService<reef::TextController>();
    EXPECT_EQ(pool.Texts.size(), 30u);
    pool.SetPosition({1.5f, 0.5f, 0}, 12);
    EXPECT_EQ(pool.ShowingCount(), 1);
    // The text is shown from the moment of SetPosition and returns by itself, so after 2.2 seconds
    // the pool has none in use.
    Run(2.2);
    EXPECT_EQ(pool.ShowingCount(), 0);
}

}  // namespace
