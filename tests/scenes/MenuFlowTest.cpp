// The run as a player meets it: the loading scene runs the start-up and leads to the menu, the
// menu's one popup per visit, its leaving buttons, and the way back from the game scene's pause
// menu to the menu and into the game again.

#include "GameSceneFixture.h"

#include "data/DataFieldId.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuScene.h"
#include "fish/FishCollection.h"
#include "progression/ExpeditionManager.h"
#include "shell/ButtonUI.h"
#include "shell/LoadingManager.h"
#include "shell/MenuManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::GameObject;
using reef::GameData;
using reef::GameVariables;
using reef::LoadingManager;
using reef::MenuManager;
using reef::ServiceManager;

// Runs the loading, menu and game scenes in one headless host and follows the moves between them
// by the path of the active scene. Start opens any of the three, StartedMenu waits until the menu
// is ready, and RunUntilScene steps frames until a change of scene has happened. The start-up can
// be replaced through static hooks, which lets tests hold it back or make it fail. Tests that need
// a particular player either write the store before Start or change the live record after the menu
// has started.
class MenuFlowTest : public GameSceneFixture {
protected:
    void SetUp() override {
        // The base goes first: it clears the folder and process state and registers the game
        // scene, to which the other two are added.
        GameSceneFixture::SetUp();
        scenes::RegisterLoadingScene();
        scenes::RegisterMenuScene();
    }
    void TearDown() override {
        // The hooks are static and would carry over into the next test, where a lambda could still
        // refer to locals of this one. Null means the normal start-up, which the tests that set no
        // hook depend on.
        LoadingManager::Startup() = nullptr;
        MenuManager::Startup() = nullptr;
        GameSceneFixture::TearDown();
    }

    void Start(const std::string& scene) {
        engine::HostOptions o = Options();
        // Options names the game scene, so the wanted scene has to replace it before the host is
        // built.
        o.scene = scene;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scene);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) m_host->StepFrame();
    }
    /// Runs until `scene` is the active one (at most `limit` seconds); false when it never is.
    bool RunUntilScene(const std::string& scene, double limit = 10) {
        for (double t = 0; t < limit; t += 1.0 / 60.0) {
            if (ActiveScene() == scene) return true;
            m_host->StepFrame();
        }
        // The loop checks before each step, so the result of the last step is looked at here.
        return ActiveScene() == scene;
    }
    static std::string ActiveScene() { return engine::Engine::Current().activeScene().path(); }

    static MenuManager* Menu() {
        if (!ServiceManager::ServiceAvailable<MenuManager>()) return nullptr;
        MenuManager* menu = ServiceManager::GetService<MenuManager>();
        // Registration alone is not enough: the menu can be in the registry before its start has
        // run, and its popups and labels are settled only after that.
        return menu && menu->IsStarted() ? menu : nullptr;
    }
    /// The menu once its scene start has run.
    MenuManager& StartedMenu() {
        for (int i = 0; i < 600 && !Menu(); ++i) m_host->StepFrame();
        MenuManager* menu = Menu();
        EXPECT_NE(menu, nullptr) << "the menu never started";
        return *menu;
    }
    static GameData& Record() { return *ServiceManager::GetService<GameData>(); }
    static void Click(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        // Calls the handler directly, without a pointer and without stepping a frame, so several
        // clicks in a row fall within the same frame.
        go->GetComponent<engine::Button>()->Click();
    }
};

TEST_F(MenuFlowTest, TheRunOpensOnTheLoadingSceneWhichRunsTheStartUpThenEntersTheMenu) {
    Start(scenes::kLoadingScene);
    EXPECT_EQ(ActiveScene(), scenes::kLoadingScene);
    Run(0.5);
    // The start-up sequence has run here, with the registry it started from empty.
    EXPECT_TRUE(ServiceManager::ServiceAvailable<GameData>());
    EXPECT_TRUE(ServiceManager::ServiceAvailable<reef::FirebaseRemoteConfigManager>());
    // After half a second the services are already there but the scene has not changed, so
    // finishing the start-up early does not cut the bar short.
    EXPECT_EQ(ActiveScene(), scenes::kLoadingScene) << "the bar takes its time";
    ASSERT_TRUE(RunUntilScene(scenes::kMenuScene));
    EXPECT_NE(&StartedMenu(), nullptr);
}

TEST_F(MenuFlowTest, TheBarHoldsAtFullUntilTheStartUpHasFinished) {
    engine::TaskCompletionSource<void> gate;
    // The sequence begins at once (with the registry still empty) and finishes when the gate opens.
    LoadingManager::Startup() = [&gate]() -> engine::Task<void> {
        // The real initialisation runs first and only the end is held back, so the registry is
        // filled as usual while the loading scene still counts the start-up as unfinished.
        co_await ServiceManager::Initialize();
        co_await gate.GetTask();
    };
    Start(scenes::kLoadingScene);
    LoadingManager* loading = engine::Engine::Current().FindObjectOfType<LoadingManager>();
    ASSERT_NE(loading, nullptr);
    // Goes 3 seconds past the bar and the fade together, so a scene that left on the timer alone
    // would be in the menu by now.
    Run(loading->Duration + LoadingManager::kCoverFade + 3);
    EXPECT_EQ(ActiveScene(), scenes::kLoadingScene) << "the menu must not read a record that is not loaded";
    // A full bar is not enough to leave: both the bar and the start-up have to be finished.
    EXPECT_FLOAT_EQ(loading->Progress(), 1.0f);
    EXPECT_FALSE(loading->IsLeaving());

    gate.TrySetResult();
    // The loop stops on the very frame the start-up is seen as done, and the scene must already be
    // leaving then, because the bar was full long before. The change of scene itself waits for the
    // cover.
    for (int i = 0; i < 300 && !loading->IsStartupDone(); ++i) m_host->StepFrame();
    EXPECT_TRUE(loading->IsStartupDone());
    EXPECT_TRUE(loading->IsLeaving());
    EXPECT_EQ(ActiveScene(), scenes::kLoadingScene) << "the cover fades in first";
    ASSERT_TRUE(RunUntilScene(scenes::kMenuScene, LoadingManager::kCoverFade + 1));
}

TEST_F(MenuFlowTest, AFailedStartUpEndsTheRunAndNeverEntersTheMenu) {
    LoadingManager::Startup() = []() -> engine::Task<void> {
        // The co_return after it is not reached, but it makes the lambda a coroutine, so the
        // exception travels through the task and not out of the call to the hook.
        throw std::runtime_error("Data/fish_config_v2: broken");
        co_return;
    };
    Start(scenes::kLoadingScene);
    Run(6);
    // The message of the exception must reach the fatal error, since it names the data that
    // stopped the run.
    EXPECT_NE(engine::Application::FatalError().find("Data/fish_config_v2"), std::string::npos);
    EXPECT_EQ(ActiveScene(), scenes::kLoadingScene);
}

TEST_F(MenuFlowTest, TheMenuStartedDirectlyRunsTheStartUpItself) {
    Start(scenes::kMenuScene);
    MenuManager& menu = StartedMenu();
    EXPECT_TRUE(ServiceManager::ServiceAvailable<GameData>());
    EXPECT_EQ(Record().GetOpenGameTimes(), 1) << "one more menu visit";
    EXPECT_FALSE(menu.IsExpeditionUnlocked()) << "a fresh player is at level 1";
}

TEST_F(MenuFlowTest, PlayThenShopInTheSameVisitLoadsTheGameSceneOnceAndSavesTheRecordFirst) {
    Start(scenes::kMenuScene);
    MenuManager& menu = StartedMenu();
    // Changed only in memory here, so finding \"True\" in the store further down shows that
    // leaving the menu saved the record.
    Record().SetRatedApp(true);
    Click("PlayButton");
    Click("ShopButton");
    Click("PlayButton");
    // The first press marks the menu as leaving, and the two that follow in the same frame have to
    // find that mark and do nothing.
    EXPECT_TRUE(menu.IsLeaving());
    EXPECT_FALSE(GameVariables::IS_LOAD_SHOP) << "the shop press came second and does nothing";
    // Saved before the game scene's start-up reloads the record from the store.
    EXPECT_EQ(engine::PlayerPrefs::GetString(reef::ToKey(reef::DataFieldId::RatedApp), ""), "True");
    EXPECT_GE(engine::PlayerPrefs::GetInt(reef::ToKey(reef::DataFieldId::OpenGameTimes), 0), 1);
    ASSERT_TRUE(RunUntilScene(scenes::kMainGameScene, 1));
    int loads = 0;
    // Watches two more seconds for a further change of scene, which a press left waiting would
    // bring about.
    for (int i = 0; i < 120; ++i) {
        const std::string before = ActiveScene();
        m_host->StepFrame();
        if (ActiveScene() != before) ++loads;
    }
    EXPECT_EQ(loads, 0) << "the game scene is loaded once";
}

TEST_F(MenuFlowTest, TheShopButtonOpensTheShopOnlyPastTutorialStep11) {
    struct Case {
        int tutorialState;
        bool done;
        bool opensShop;
    };
    // The rows sit on both sides of the limit: state 11 is refused and 12 accepted. The last shows
    // that a finished tutorial is enough by itself, even with the state at 0.
    for (const Case c : {Case{11, false, false}, Case{12, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.tutorialState);
        Start(scenes::kMenuScene);
        StartedMenu();
        Record().SetTutorialState(c.tutorialState);
        Record().SetIsDoneTutorial(c.done);
        // Cleared before the press so that a true value can come only from this row's click.
        GameVariables::IS_LOAD_SHOP = false;
        Click("ShopButton");
        EXPECT_EQ(GameVariables::IS_LOAD_SHOP, c.opensShop);
        // The host goes before the services are cleared, the same order as in TearDown. The folder
        // stays, which is why each row sets both tutorial values itself.
        m_host.reset();
        NewProcess();
    }
}

TEST_F(MenuFlowTest, HomeFromThePauseMenuReachesTheMenuAndPlayReturnsWithTheRecordIntact) {
    Start(scenes::kMainGameScene);
    for (int i = 0; i < 300 && !Controller(); ++i) m_host->StepFrame();
    reef::MainManager* main = Controller();
    ASSERT_NE(main, nullptr);
    main->UpdateGoldText(1234);
    // Read back after the credit and used as the reference for the whole round trip, so the test
    // does not depend on what the player started with.
    const int gold = Record().GetCurrentGold();
    // The catches live in a static table, not in the gold record, so a distinct number is planted
    // to see that they too come back after the reload.
    GameVariables::FISH_COLLECTION[3] = 7;

    Click("MenuButton");
    Run(0.5);
    Click("Home");
    ASSERT_TRUE(RunUntilScene(scenes::kMenuScene, 1));
    MenuManager& menu = StartedMenu();
    // The controller must leave the registry with its scene; otherwise Controller() could hand out
    // the old one when the game is entered again.
    EXPECT_FALSE(ServiceManager::ServiceAvailable<reef::MainManager>());
    EXPECT_EQ(Record().GetCurrentGold(), gold);
    // Played once and not rated: this visit's popup is the rating prompt, and never again.
    EXPECT_TRUE(menu.ratingObject.Live());
    // The flag is set when the prompt is shown, not when it is answered, so closing it without
    // rating also counts.
    EXPECT_TRUE(Record().GetRatedApp());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the prompt pauses";
    menu.OnCloseRatingUI();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Click("PlayButton");
    ASSERT_TRUE(RunUntilScene(scenes::kMainGameScene, 1));
    for (int i = 0; i < 300 && !Controller(); ++i) m_host->StepFrame();
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Record().GetCurrentGold(), gold);
    // The second entry into the game scene counts as a second play within the same run.
    EXPECT_EQ(Record().GetGamePlayedCount(), 2);
    EXPECT_TRUE(Record().GetRatedApp()) << "the menu's answer survived the game scene's reload";
    EXPECT_EQ(GameVariables::FISH_COLLECTION[3], 7);
}

TEST_F(MenuFlowTest, EachVisitShowsAtMostOnePopupRatingFirstThenTheTimedGift) {
    enum class Popup { None, Rating, Gift };
    struct Case {
        int played;
        bool rated;
        Popup popup;
    };
    // A fresh player gets neither: nothing was played yet to rate, and the gift check is skipped.
    for (const Case c : {Case{0, false, Popup::None}, Case{1, false, Popup::Rating}, Case{3, true, Popup::Gift}}) {
        SCOPED_TRACE(c.played);
        // The store is written before any host exists, and SetUp or the previous row has removed
        // the folder, so it must be made first.
        std::filesystem::create_directories(m_dir);
        engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
        engine::PlayerPrefs::SetInt(reef::ToKey(reef::DataFieldId::GamePlayedCount), c.played);
        engine::PlayerPrefs::SetString(reef::ToKey(reef::DataFieldId::RatedApp), c.rated ? "True" : "False");
        // Closed again because the host opens the same file when it starts and must find these
        // values in it.
        engine::PlayerPrefs::Close();
        Start(scenes::kMenuScene);
        MenuManager& menu = StartedMenu();
        EXPECT_EQ(menu.ratingObject.Live() != nullptr, c.popup == Popup::Rating);
        EXPECT_EQ(menu.isGiftDialogShow, c.popup == Popup::Gift);
        if (c.popup == Popup::Rating) {
            EXPECT_TRUE(Record().GetRatedApp()) << "shown once, never again";
        }
        Quit();
        NewProcess();
        // Removes what this row's run saved, so that the next row starts from its own two values
        // alone.
        std::filesystem::remove_all(m_dir);
    }
}

TEST_F(MenuFlowTest, TheExpeditionOpensAboveLevel6AndShowsItsLockDialogBelow) {
    // The limit lies between these two levels: 6 still shows the lock and its dialog, 7 opens the
    // screen.
    for (const int level : {6, 7}) {
        SCOPED_TRACE(level);
        std::filesystem::create_directories(m_dir);
        engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
        engine::PlayerPrefs::SetInt(reef::ToKey(reef::DataFieldId::GamePlayedCount), 1);
        // Marked as rated so that the rating prompt, which pauses the menu, does not come up and
        // confuse the time scale checks.
        engine::PlayerPrefs::SetString(reef::ToKey(reef::DataFieldId::RatedApp), "True");
        engine::PlayerPrefs::SetInt(reef::ToKey(reef::DataFieldId::Level), level);
        engine::PlayerPrefs::Close();
        Start(scenes::kMenuScene);
        MenuManager& menu = StartedMenu();
        EXPECT_EQ(menu.IsExpeditionUnlocked(), level > 6);
        EXPECT_EQ(menu.LockExpedition->activeSelf(), level <= 6) << "the lock hides once open";
        Click("ExpeditionButton");
        EXPECT_EQ(menu.ExpeditionDialog->activeSelf(), level <= 6);
        EXPECT_EQ(menu.expedition_object.Live() != nullptr, level > 6);
        if (level > 6) {
            // The screen opened over the paused menu, and its close resumes the menu.
            ASSERT_TRUE(ServiceManager::ServiceAvailable<reef::ExpeditionManager>());
            reef::ExpeditionManager& screen = *ServiceManager::GetService<reef::ExpeditionManager>();
            EXPECT_TRUE(screen.TopPanel->activeSelf());
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            screen.CloseUI();
            // Closing takes a moment; only after it is the screen's service gone and the time
            // scale back at 1.
            Run(0.6);
            EXPECT_FALSE(ServiceManager::ServiceAvailable<reef::ExpeditionManager>());
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        }
        Quit();
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

TEST_F(MenuFlowTest, TheLanguageSwitchInSettingsChangesTheLabelsAndTheFlag) {
    Start(scenes::kMenuScene);
    MenuManager& menu = StartedMenu();
    Run(1);
    Click("SettingButton");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    GameObject* play = GameObject::Find("PlayButton");
    ASSERT_NE(play, nullptr);
    // The pointer is kept through both switches, so the label must be rewritten in place.
    // Switching twice also shows that the button goes back and forth between the two languages.
    engine::Text* caption = play->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(caption->text(), "PLAY");
    Click("LanguageButton");
    EXPECT_EQ(GameVariables::LANGUAGE, GameVariables::VIETNAMESE);
    EXPECT_EQ(caption->text(), "CHƠI");
    EXPECT_EQ(menu.imagesWithText[0]->sprite(), menu.VietnameseSprite[0]);
    Click("LanguageButton");
    EXPECT_EQ(caption->text(), "PLAY");
    EXPECT_EQ(menu.imagesWithText[0]->sprite(), menu.EnglishSprite[0]);
    // A click on the shadow closes the settings and has to lift the pause they set.
    menu.OnClickShadow();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace

namespace {

TEST_F(MenuFlowTest, ButtonFeedbackScalesOnUnscaledTimeAndSkipsButtonsThatAreNotInteractable) {
    Start(scenes::kMenuScene);
    StartedMenu();
    engine::Time::SetTimeScale(0);  // a paused menu still answers its buttons
    using Handler = void (reef::ButtonUI::*)(engine::Button&);
    struct Case {
        const char* name;
        Handler handler;
        float scale;
        // True for three of the ten handlers, which scale the button even when it is not
        // interactable; the others must leave it alone.
        bool actsWhenNotInteractable;
    };
    const Case cases[] = {
        {"OnBtnClick", &reef::ButtonUI::OnBtnClick, 1.0f, false},
        {"OnBtnExit", &reef::ButtonUI::OnBtnExit, 0.9f, false},
        {"OnMainBtnClick", &reef::ButtonUI::OnMainBtnClick, 1.1f, true},
        {"OnMainBtnExit", &reef::ButtonUI::OnMainBtnExit, 1.0f, false},
        {"OnMainBtnHunterUI", &reef::ButtonUI::OnMainBtnHunterUI, 1.2f, true},
        {"OnMainBtnHunterExit", &reef::ButtonUI::OnMainBtnHunterExit, 1.1f, true},
        {"OnSoundBtn", &reef::ButtonUI::OnSoundBtn, 1.1f, false},
        {"OnSoundBtnExit", &reef::ButtonUI::OnSoundBtnExit, 1.0f, false},
        {"OnMenuBtnClick", &reef::ButtonUI::OnMenuBtnClick, 0.9f, false},
        {"OnMenuBtnExit", &reef::ButtonUI::OnMenuBtnExit, 0.8f, false},
    };
    for (const Case& c : cases) {
        // Every handler is tried in both states on a new probe, so no scale is left over from the
        // run before.
        for (const bool interactable : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (interactable ? " interactable" : " not interactable"));
            GameObject* go = GameObject::Create("Probe");
            auto& button = go->AddComponent<engine::Button>();
            auto& feedback = go->AddComponent<reef::ButtonUI>();
            button.SetInteractable(interactable);
            // Half size is the target of no handler in the table, where they run from 0.8 to 1.2,
            // so a button that was left alone can be told from one that was scaled.
            go->transform().SetLocalScale({0.5f, 0.5f, 1});
            (feedback.*c.handler)(button);
            // Lasts just longer than the animation. With the time scale at 0 it would not move at
            // all on scaled time.
            Run(reef::ButtonUI::kScaleDuration + 0.05);
            const bool acts = interactable || c.actsWhenNotInteractable;
            const engine::Vector3 s = go->transform().localScale();
            EXPECT_NEAR(s.x, acts ? c.scale : 0.5f, 1e-4);
            EXPECT_NEAR(s.y, acts ? c.scale : 0.5f, 1e-4);
            GameObject::Destroy(go);
            Run(0.02);
        }
    }
}

}  // namespace

namespace {

TEST_F(MenuFlowTest, TheCollectionShowsTheCatchesOfEachKindEachTimeItOpens) {
    Start(scenes::kMenuScene);
    MenuManager& menu = StartedMenu();
    // Every kind gets its own number, so a label wired to the wrong kind shows: kind 4 must read
    // 12 and kind 13 must read 39.
    for (int kind = 0; kind < GameVariables::FISH_KIND_COUNT; ++kind) GameVariables::FISH_COLLECTION[kind] = kind * 3;
    Click("ScoreButton");
    Run(0.1);
    auto* collection = menu.ScoreUI->GetComponent<reef::FishCollection>();
    ASSERT_NE(collection, nullptr);
    // The sizes must agree before the loop, which uses the kind as an index into the labels.
    ASSERT_EQ(collection->TextCollection.size(), static_cast<size_t>(GameVariables::FISH_KIND_COUNT));
    for (int kind = 0; kind < GameVariables::FISH_KIND_COUNT; ++kind)
        EXPECT_EQ(collection->TextCollection[kind]->text(), std::to_string(kind * 3)) << kind;
    menu.OnBtnExit();
    EXPECT_FALSE(menu.ScoreUI->activeSelf());
    GameVariables::FISH_COLLECTION[13] = 99;  // a marlin caught since
    // The label read 39 at the first opening and must read 99 now, so the numbers are filled in on
    // each opening and not once when the panel is made. No frame is stepped, so the click itself
    // does it.
    Click("ScoreButton");
    EXPECT_EQ(collection->TextCollection[13]->text(), "99");
}

}  // namespace
