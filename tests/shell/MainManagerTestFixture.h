/*
 * Drives a real controller through the engine's frame loop while its surroundings are replaced or
 * reset for each test. SetUp clears the static services and hooks, opens the store and registers
 * the record, configuration and ad policy. A test then stores preferences and sets switches, calls
 * StartController, steps time with Frame or Run, and reads the outcome from the record, the
 * labels, the store or the recorder. Values the controller reads at its start must be in place
 * before that call. TearDown removes the scene while the services still exist and only then clears
 * the static state.
 */
#pragma once
// A game scene controller on a bare engine for one test: a temporary store, the shipped
// configuration tables (every interstitial switch off unless a test turns it on), a recording
// analytics service, a stand-in ad policy that records its requests, and just the scene
// objects the controller writes to. Time runs in fixed 60 Hz frames.

#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/AppTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/FakeWallClock.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/NullAudioManager.h"
#include "sdk/ads/AdmobManager.h"
#include "sdk/ads/NullAdsManager.h"
#include "sdk/analytics/NullAnalyticsManager.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/MainManagerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace reef::test {

// Both Frame and Run step by this amount, so one second of Run is about 60 frames.
inline constexpr double kFrame = 1.0 / 60.0;

/// An ads manager whose interstitials end as the test says: at once with `next`, or, while
/// `hold` is set, when the test calls Finish.
class ScriptedAdsManager : public Ambrix::NullAdsManager {
public:
    ScriptedAdsManager()
        : NullAdsManager(std::make_shared<Ambrix::NullAnalyticsManager>(), std::make_shared<Ambrix::NullAudioManager>()) {}

    Ambrix::AdResult next = Ambrix::AdResult::Completed;
    bool hold = false;

    engine::Task<Ambrix::ShowResult> ShowFullScreenAd(Ambrix::AdFormat) override {
        // An already completed task is returned here, so a caller waiting on it does not depend on
        // the test calling Finish.
        if (!hold) return engine::Task<Ambrix::ShowResult>::FromResult(Ambrix::ShowResult{next, ""});
        // Each held show gets a new source that replaces the previous one, so Finish ends the most
        // recent show.
        m_pending = std::make_shared<engine::TaskCompletionSource<Ambrix::ShowResult>>();
        return m_pending->GetTask();
    }
    engine::Task<Ambrix::ShowResult> ShowFullScreenAd(Ambrix::AdFormat format, const Ambrix::ParameterMap&) override {
        // The parameters are dropped and the other overload does the work, so next and hold apply
        // whichever overload is called.
        return ShowFullScreenAd(format);
    }
    /// Ends the held show with `result`.
    void Finish(Ambrix::AdResult result = Ambrix::AdResult::Completed) {
        // Before the first held show there is no source, and the call does nothing.
        if (m_pending) m_pending->TrySetResult(Ambrix::ShowResult{result, ""});
    }

private:
    std::shared_ptr<engine::TaskCompletionSource<Ambrix::ShowResult>> m_pending;
};

// GoogleTest builds a new fixture object for each test, so the members start fresh on their own.
// The static hooks, services and flags do not, which is why SetUp and TearDown both reset them.
class MainManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before the preference file inside it can be opened.
        std::filesystem::create_directories(m_tmp / "data");
        engine::Application::ConfigurePaths(m_tmp / "data", std::string(REEFSHOT_BUILD_DIR) + "/assets");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its store.
        ASSERT_TRUE(engine::PlayerPrefs::Open(m_tmp / "data/prefs.sqlite"));
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
        MainManager::Links() = {};
        Localize::Links() = {};

        engine::TaskScheduler* tasks = &m_tasks;
        // Pending tasks run once per frame, in the Tasks phase. The time is set first, so delays
        // that end in this frame are seen as over. It is the unscaled time, so tasks keep
        // advancing while a test has the game clock paused.
        m_engine.AddPhaseHook(engine::FramePhase::Tasks, [tasks] {
            tasks->SetTime(engine::Time::unscaledTimeAsDouble());
            tasks->RunPending();
        });
        engine::TweenManager::Install(m_engine);

        analytics = RecordingAnalytics::Provide();
        config = std::make_unique<FirebaseRemoteConfigManager>();
        // Blanking the ad settings after the tables are built turns the interstitial switches off,
        // and a test sets the ones it needs.
        config->configAd = {};
        // The registry receives plain pointers to objects the fixture owns, so they have to stay
        // alive until TearDown empties it.
        ServiceManager::AddService<GameData>(&data);
        ServiceManager::AddService<FirebaseRemoteConfigManager>(config.get());
        // The ad policy over a scripted ads manager, linked as the start-up sequence links it.
        admob = std::make_unique<AdmobManager>(std::make_shared<Ambrix::NullAnalyticsManager>(), ads);
        ServiceManager::AddService<AdmobManager>(admob.get());
        GameData::Links().watchAdCount = [](AdmobManager& a) { return a.watchAd_count; };
        // A panel counts as pending as soon as one of these load flags is set.
        AdmobManager::Links().isPanelPending = [] {
            return GameVariables::IS_LOAD_SHOP || GameVariables::IS_LOAD_RATING || GameVariables::IS_LOAD_DIALOG ||
                   GameVariables::IS_LOAD_TUTORIAL || GameVariables::IS_LOAD_WAVE;
        };
    }

    // The list of root objects is copied before the loop, so destroying them cannot disturb the
    // iteration.
    void TearDown() override {
        // The scene goes first: its controller leaves the registry and reports its quit.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(m_engine.activeScene().rootObjects()))
            engine::GameObject::Destroy(root);
        // This frame carries out the destruction. It has to come before the store is closed and
        // the services are emptied, because the controller still uses its surroundings on the way
        // out.
        m_engine.Step(kFrame);
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
        MainManager::Links() = {};
        Localize::Links() = {};
        AdmobManager::Links() = {};
    }

    /// The placements of the interstitials asked for so far.
    std::vector<std::string> Placements() const { return analytics->InterstitialPlacements(); }

    /// Stores a returning player's record: `played` earlier scene starts and the given values.
    void StoreReturningPlayer(int played, int level, int gold, int shells, int tutorialState = 0) {
        // Must be called before the controller starts. The tutorial's done flag is not among these
        // keys, so a test that depends on it stores it separately.
        engine::PlayerPrefs::SetInt("GamePlayedCount", played);
        engine::PlayerPrefs::SetInt("Level", level);
        engine::PlayerPrefs::SetInt("CurrentGold", gold);
        engine::PlayerPrefs::SetInt("CurrentShell", shells);
        engine::PlayerPrefs::SetInt("TutorialState", tutorialState);
        engine::PlayerPrefs::SetString("IsLoadOldData", "True");
        for (const char* flag : {"IsHaveVip", "RatedApp", "IsTakenVipReward", "IsNoAd"})
            engine::PlayerPrefs::SetString(flag, "False");
        engine::PlayerPrefs::SetString("CommonAudioEnabled", "True");
        engine::PlayerPrefs::SetString("StoredLanguageCode", "english");
        engine::PlayerPrefs::SetString("LastPlayedTime", "2026-01-01T10:00:00");
        engine::PlayerPrefs::Save();
    }

    static engine::GameObject& UiObject(const std::string& name, engine::GameObject* parent = nullptr) {
        // The object gets a RectTransform from its creation, as UI elements need; with no parent
        // given it is created without one.
        return *engine::GameObject::CreateWith<engine::RectTransform>(name, parent ? &parent->transform() : nullptr);
    }
    static engine::Text& Label(const std::string& name) { return UiObject(name).AddComponent<engine::Text>(); }

    /// Builds the controller and the objects it writes to; nothing has woken yet when it returns
    /// with `wake` false.
    MainManager& MakeController() {
        // Has to be declared before the controller is added: it holds back waking while the fields
        // below are still being filled in.
        engine::WakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("MainManager");
        MainManager& m = go->AddComponent<MainManager>();
        // Points to the newest controller, which StartController returns and ShadowShown reads. It
        // is replaced when a test builds a second one.
        main = &m;
        m.GoldText = &Label("GoldText");
        m.ShopGoldText = &Label("ShopGoldText");
        m.CashText = &Label("CashText");
        m.ShopCashText = &Label("ShopCashText");
        m.LevelText = &Label("LevelText");
        m.VersionName = &Label("VersionName");
        // The three reward labels start hidden at a known position, so a test can tell when one
        // has been shown or moved.
        for (auto* field : {&m.WinGoldText, &m.WinShellText, &m.WinBombText}) {
            engine::Text& t = Label("Win");
            t.transform().SetPosition({-6, 3, 0});
            t.gameObject().SetActive(false);
            *field = &t;
        }
        m.BlueLayer = &UiObject("BlueLayer").AddComponent<engine::Image>();
        m.EnergyBar = &UiObject("EnergyBar").AddComponent<engine::Image>();
        engine::GameObject& shadow = UiObject("Shadow");
        m.Shadow = &shadow.AddComponent<engine::Image>();
        shadow.SetActive(false);
        // The panels start closed, meaning inactive and at the closed scale. Each goes into its
        // own field and into GameUIs, in the order shop, mission, VIP, menu.
        for (auto* field : {&m.ShopUI, &m.MissionUI, &m.VipUI, &m.MenuUI}) {
            engine::GameObject& panel = UiObject("Panel");
            panel.transform().SetLocalScale({MainManager::kClosedScale, MainManager::kClosedScale, 1});
            panel.SetActive(false);
            *field = &panel;
            m.GameUIs.push_back(&panel);
        }
        m.tutorialShop = &UiObject("TutorialShop");
        m.tutorialShop->SetActive(false);
        engine::GameObject& sound = UiObject("SoundButton");
        sound.AddComponent<engine::Image>();
        m.SoundButton = &sound.AddComponent<engine::Button>();
        // The order is on, on pressed, off, off pressed; the controller gets them only by
        // position.
        m.SoundSprites = {&soundOn, &soundOnPressed, &soundOff, &soundOffPressed};
        m.LanguageImage = &UiObject("LanguageButton").AddComponent<engine::Image>();
        m.LanguageSprite = {&english, &vietnamese};
        m.Main_music = &engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
        m.AllButtons = {m.SoundButton};
        m.BonusPanel = &UiObject("BonusPanel");
        m.RatingPanel = &UiObject("RatingPanel");
        m.CountDownPanel = &UiObject("CountDownPanel");
        m.DialogPanel = &UiObject("DialogPanel");
        // These paths have to be spelled exactly as in the registration list below, which supplies
        // a template for each of them.
        m.BonusSharkUI = "Tests/LuckyWheel";
        m.BonusMermaidUI = "Tests/TreasurePick";
        m.BonusMarlinUI = "Tests/GoldenTime";
        m.WaveUI = "Tests/WaveReward";
        m.RatingAppTemplate = "Tests/RatingPrompt";
        m.NoVideoDialog = "Tests/NoVideo";
        for (const char* path : {"Tests/LuckyWheel", "Tests/TreasurePick", "Tests/GoldenTime", "Tests/WaveReward",
                                 "Tests/RatingPrompt", "Tests/NoVideo"})
            engine::Engine::RegisterTemplate(path, [path](engine::Transform* parent) {
                // The template is an empty UI object named after its path, so a test can recognise
                // which prompt was created. Capturing the pointer by value is enough, as it refers
                // to a string literal.
                return engine::GameObject::CreateWith<engine::RectTransform>(path, parent);
            });
        return m;
    }

    /// Builds the controller and runs one frame: it wakes, starts and initialises.
    MainManager& StartController() {
        MakeController();
        // One frame is enough as long as the start-up task and any start interstitial are already
        // complete; otherwise the controller is returned while it is still waiting.
        Frame();
        return *main;
    }

    void Frame() { m_engine.Step(kFrame); }
    void Run(double seconds) { m_engine.Run(seconds, kFrame); }
    // Only the x scale is read, which is enough for panels scaled evenly in x and y.
    static float Scale(const engine::Ref<engine::GameObject>& object) { return object->transform().localScale().x; }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object->activeSelf(); }
    bool ShadowShown() const { return main->Shadow->gameObject().activeSelf(); }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the engine
    // and everything else here.
    engine::test::TempFolder m_tmp;
    engine::Engine m_engine;
    engine::ScopedTaskScheduler m_tasks;
    engine::FakeWallClock clock;
    // Registered by address. Tests reset it by assigning a new GameData, which leaves the
    // registered pointer valid.
    GameData data;
    std::unique_ptr<FirebaseRemoteConfigManager> config;
    std::shared_ptr<RecordingAnalytics> analytics;
    // Created with the fixture and not in SetUp; the ad policy shares it, so changing next or hold
    // during a test takes effect on the next show.
    std::shared_ptr<ScriptedAdsManager> ads = std::make_shared<ScriptedAdsManager>();
    std::unique_ptr<AdmobManager> admob;
    MainManager* main = nullptr;
    engine::Sprite soundOn, soundOnPressed, soundOff, soundOffPressed, english, vietnamese;
};

}  // namespace reef::test
