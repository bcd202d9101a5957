// The start-up sequence over the real services and the stand-ins: what a first run registers and
// when, what a later run does, how a failing step ends it, how the analytics time-out races a
// slow backend, and the ad policy's links to the player record and the game's flags.

#include "shell/ServiceManager.h"

#include "cannon/VipMemberManager.h"
#include "data/DataFieldId.h"
#include "data/DataTestSupport.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/admob/AdNetwork.h"
#include "platform/admob/AdNetworkTestSupport.h"
#include "platform/appsflyer/AppsFlyer.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "platform/firebase/FirebaseApp.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/AdmobManager.h"
#include "sdk/ads/ButtonAds.h"
#include "sdk/analytics/DefaultFirebaseAnalytics.h"
#include "sdk/analytics/FirebaseInitializer.h"
#include "sdk/analytics/IRemoteConfigManager.h"
#include "sdk/analytics/NullAnalyticsManager.h"
#include "shell/GameVariables.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace reef {

class SoundManager;  // a scene component the sequence never creates

namespace {

namespace fs = std::filesystem;
namespace firebase = engine::standin::firebase;
using engine::standin::appsflyer::AppsFlyer;

void ResetStandins() {
    firebase::FirebaseRemoteConfig::ResetDefaultInstanceForTests();
    firebase::FirebaseApp::ResetForTests();
    Ambrix::Internal::FirebaseInitializer::ResetForTests();
    AppsFlyer::ResetForTests();
}

/// A temporary data folder and shipped assets, an empty registry, fresh stand-ins, and an engine
/// whose frames run the task scheduler on unscaled time at a fixed step.
class StartupSequenceTest : public test::GameWorldTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        GameWorldTest::SetUp();
        engine::Settings::Reset();
        ResetStandins();
        AdmobManager::Links() = {};
        engine::Time::SetTimeScale(1);
        m_engine.AddPhaseHook(engine::FramePhase::Tasks, [this] {
            m_tasks.SetTime(engine::Time::unscaledTimeAsDouble());
            m_tasks.RunPending();
        });
    }
    void TearDown() override {
        AdmobManager::Links() = {};
        ResetStandins();
        engine::Settings::Reset();
        engine::Time::SetTimeScale(1);
        GameWorldTest::TearDown();
    }

    void Frame() { m_engine.Step(kFrame); }
    template <class Pred>
    bool RunUntil(Pred done, double seconds = 5) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// Runs the sequence to its end (at most five seconds of frames).
    engine::Task<void> Startup() {
        engine::Task<void> task = ServiceManager::Initialize();
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task;
    }
    /// The game's analytics events in the shared locator, or null when none is provided.
    static std::shared_ptr<Ambrix::IFirebaseAnalytics> ProvidedAnalytics() {
        try {
            return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
        } catch (const Ambrix::ServiceException&) {
            return nullptr;
        }
    }
    /// Puts a stand-in object under the locator's "IFirebaseAnalytics" and returns it, so a test
    /// can tell whether the sequence has provided its own yet (the shared locator is never emptied).
    static std::shared_ptr<Ambrix::IFirebaseAnalytics> ProvideSentinel() {
        auto sentinel =
            std::make_shared<Ambrix::DefaultFirebaseAnalytics>(std::make_shared<Ambrix::NullAnalyticsManager>());
        Ambrix::ServiceLocator::Instance().Provide(sentinel);
        return sentinel;
    }
    /// Copies the shipped tables to a folder of the test's own and reads the assets from there.
    void UseCopiedAssets() {
        fs::create_directories(m_tmp / "assets/Data");
        for (const auto& entry : fs::directory_iterator(std::string(REEFSHOT_BUILD_DIR) + "/assets/Data"))
            fs::copy_file(entry.path(), fs::path(m_tmp / "assets/Data") / entry.path().filename());
        engine::Application::ConfigurePaths(DataFolder(), m_tmp / "assets");
    }

    engine::Engine m_engine;
    engine::ScopedTaskScheduler m_tasks;
    // The run's ad network, current while the test lives.
    engine::standin::admob::AdNetwork m_network{engine::standin::admob::testing::QuietSettings()};
};

// ---- the first run -------------------------------------------------------------------------------

TEST_F(StartupSequenceTest, AFirstRunEntersEveryWholeRunServiceAndTheAnalyticsOnlyAfterTheAdPolicy) {
    // Firebase answers when the test says so, so the sequence can be watched while it waits.
    engine::TaskCompletionSource<firebase::DependencyStatus> firebaseReady;
    firebase::FirebaseApp::SetDependencyCheckForTests([firebaseReady] { return firebaseReady.GetTask(); });
    std::shared_ptr<Ambrix::IFirebaseAnalytics> sentinel = ProvideSentinel();
    engine::Task<void> task = ServiceManager::Initialize();

    // Steps 1 to 6 run inside the call; the sequence then waits for the analytics start.
    auto expectWaitingAtStepSix = [&] {
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_TRUE(ServiceManager::ServiceAvailable<GameData>());
        EXPECT_FALSE(ServiceManager::ServiceAvailable<AdmobManager>());
        EXPECT_EQ(ProvidedAnalytics(), sentinel) << "provided before step 9";
    };
    expectWaitingAtStepSix();
    for (int i = 0; i < 30; ++i) Frame();
    expectWaitingAtStepSix();

    firebaseReady.SetResult(firebase::DependencyStatus::Available);
    ASSERT_TRUE(RunUntil([&] {
        if (!ServiceManager::ServiceAvailable<AdmobManager>()) {
            EXPECT_EQ(ProvidedAnalytics(), sentinel);
        }
        return task.IsCompleted();
    }, 0.5)) << "well before the time-out";
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    firebase::FirebaseApp::SetDependencyCheckForTests({});

    EXPECT_EQ(ServiceManager::Services().size(), 4u);
    for (bool available : {ServiceManager::ServiceAvailable<GameData>(), ServiceManager::ServiceAvailable<AdmobManager>(),
                           ServiceManager::ServiceAvailable<FirebaseRemoteConfigManager>(),
                           ServiceManager::ServiceAvailable<VipMemberManager>()})
        EXPECT_TRUE(available);
    std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics = ProvidedAnalytics();
    EXPECT_NE(analytics, sentinel);
    EXPECT_NE(std::dynamic_pointer_cast<Ambrix::DefaultFirebaseAnalytics>(analytics), nullptr);
    EXPECT_TRUE(ServiceManager::GetService<AdmobManager>()->init);
    EXPECT_GT(ServiceManager::GetService<FirebaseRemoteConfigManager>()->configFish.population, 0);

    // Step 5: the attribution service started with the settings' key, no app id, debug on.
    EXPECT_TRUE(AppsFlyer::IsStarted());
    EXPECT_TRUE(AppsFlyer::IsDebug());
    EXPECT_EQ(AppsFlyer::AppId(), "");
}

// The game's events go to Firebase alone, not through the manager that joins it to the
// attribution service, which only the ad policy's revenue reports use.
TEST_F(StartupSequenceTest, TheGamesEventsGoToFirebaseAlone) {
    ASSERT_TRUE(Startup().IsCompletedSuccessfully());
    std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics = ProvidedAnalytics();
    ASSERT_NE(analytics, nullptr);
    const int firebaseBefore = firebase::FirebaseAnalytics::EventCount();
    const int appsFlyerBefore = AppsFlyer::SentCount();
    analytics->TrackEventOpen("scene_game");
    analytics->TrackConversion("conversion_scene_game");
    Frame();
    EXPECT_EQ(firebase::FirebaseAnalytics::EventCount(), firebaseBefore + 2);
    EXPECT_EQ(AppsFlyer::SentCount(), appsFlyerBefore);
}

// Step 10 starts the configuration manager's SDK side: once started, a forced fetch activates
// the project's values (unstarted, it would read the local defaults and change nothing).
TEST_F(StartupSequenceTest, TheConfigurationManagersRemoteSideIsStarted) {
    const std::string remote = R"({"population":3})";
    {
        const fs::path file = firebase::FirebaseRemoteConfig::FilePath();
        fs::create_directories(file.parent_path());
        std::ofstream(file) << nlohmann::json{{"fish_config_v2", remote}}.dump();
    }
    ASSERT_TRUE(Startup().IsCompletedSuccessfully());
    Ambrix::IRemoteConfigManager& sdk =
        ServiceManager::GetService<FirebaseRemoteConfigManager>()->RemoteConfigManager();
    for (int i = 0; i < 60; ++i) Frame();  // well past its start
    engine::Task<bool> fetched = sdk.ForceFetch();
    ASSERT_TRUE(RunUntil([&] { return fetched.IsCompleted(); }));
    EXPECT_TRUE(fetched.Result());
    EXPECT_EQ(sdk.GetString("fish_config_v2"), remote);
}

TEST_F(StartupSequenceTest, TheAttributionKeyIsASetting) {
    engine::LogCapture log;
    engine::Settings::Set("appsflyer_dev_key", "");
    ASSERT_TRUE(Startup().IsCompletedSuccessfully());
    EXPECT_FALSE(AppsFlyer::IsStarted()) << "an empty key: the attribution SDK never starts";
}

// ---- later runs ----------------------------------------------------------------------------------

TEST_F(StartupSequenceTest, ALaterRunOnlyReloadsThePlayerRecord) {
    ASSERT_TRUE(Startup().IsCompletedSuccessfully());
    const ServiceManager::ServiceMap before = ServiceManager::Services();
    std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics = ProvidedAnalytics();
    GameData* record = ServiceManager::GetService<GameData>();
    engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftCount), 7);
    record->current_gold = 12345;  // not read back for a player who never played

    engine::Task<void> again = ServiceManager::Initialize();
    EXPECT_TRUE(again.IsCompletedSuccessfully()) << "nothing to wait for";
    EXPECT_EQ(record->gift_count, 7);
    ASSERT_EQ(ServiceManager::Services().size(), before.size());
    for (const auto& [key, entry] : before) EXPECT_EQ(ServiceManager::Services().at(key).service, entry.service);
    EXPECT_EQ(ProvidedAnalytics(), analytics);
}

TEST_F(StartupSequenceTest, ARegistryHoldingAnythingCreatesNothing) {
    int sound = 0;
    ServiceManager::AddService<SoundManager>(reinterpret_cast<SoundManager*>(&sound));
    engine::Task<void> task = ServiceManager::Initialize();
    ASSERT_TRUE(task.IsFaulted()) << "step 1 asks for the player record";
    EXPECT_THROW(task.Result(), ServiceNotAvailableError);
    EXPECT_EQ(ServiceManager::Services().size(), 1u);
}

// ---- failures and time-outs ----------------------------------------------------------------------

TEST_F(StartupSequenceTest, AMalformedTableEndsTheSequenceAtStepTenAndSavesNothing) {
    UseCopiedAssets();
    m_tmp.Write("assets/Data/shop_config.json", "{\n  \"BaseCoinRegenLimit\": 200,\n  \"booster_price\": [40, 8 8]\n}\n");
    engine::LogCapture log;
    engine::Task<void> task = Startup();
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
        ADD_FAILURE() << "no error";
    } catch (const ConfigError& e) {
        EXPECT_EQ(e.resource(), "Data/shop_config");
        EXPECT_NE(std::string(e.what()).find("line 3, column"), std::string::npos) << e.what();
    }
    // Steps 2 to 9 happened; 10 and 11 did not.
    EXPECT_TRUE(ServiceManager::ServiceAvailable<GameData>());
    EXPECT_TRUE(ServiceManager::ServiceAvailable<AdmobManager>());
    EXPECT_FALSE(ServiceManager::ServiceAvailable<FirebaseRemoteConfigManager>());
    EXPECT_FALSE(ServiceManager::ServiceAvailable<VipMemberManager>());

    // The player's save is untouched: nothing reaches the store.
    RestartStore();
    for (const auto& [key, value] : engine::PlayerPrefs::All()) ADD_FAILURE() << "stored: " << key;
}

// Each manager of the joined analytics races its backend against the one-second time-out: a
// backend that never answers holds the start-up for that second only.
struct RaceCase {
    const char* name;
    bool firebaseAnswers;
    double earliest;  // seconds of scheduler time
    double latest;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class StartupRaceTest : public StartupSequenceTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(StartupRaceTest, TheAnalyticsStartIsRacedAgainstOneSecond) {
    const RaceCase& c = GetParam();
    engine::TaskCompletionSource<firebase::DependencyStatus> never;
    if (!c.firebaseAnswers) firebase::FirebaseApp::SetDependencyCheckForTests([never] { return never.GetTask(); });
    const double start = m_tasks.Time();
    engine::Task<void> task = ServiceManager::Initialize();
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 3));
    const double took = m_tasks.Time() - start;
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_GE(took, c.earliest);
    EXPECT_LE(took, c.latest);
    EXPECT_TRUE(ServiceManager::ServiceAvailable<VipMemberManager>());
    EXPECT_NE(ProvidedAnalytics(), nullptr);
    firebase::FirebaseApp::SetDependencyCheckForTests({});
}

INSTANTIATE_TEST_SUITE_P(Backends, StartupRaceTest,
                         ::testing::Values(RaceCase{"FirebaseNeverAnswers", false, 1.0, 1.1},
                                           RaceCase{"EveryBackendAnswers", true, 0.0, 0.5}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

// ---- the ad policy's links to the game -----------------------------------------------------------

struct WatchCountCase {
    int gamesPlayed;
    int storedWatches;
    int expected;
};

TEST_F(StartupSequenceTest, TheAdPolicyStartsFromTheStoredWatchCountOfAReturningPlayer) {
    for (const WatchCountCase& c : {WatchCountCase{3, 7, 7}, WatchCountCase{0, 7, 0}}) {
        SCOPED_TRACE(c.gamesPlayed);
        ServiceManager::SetServices({});
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GamePlayedCount), c.gamesPlayed);
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::WatchAdTimes), c.storedWatches);
        ASSERT_TRUE(Startup().IsCompletedSuccessfully());
        EXPECT_EQ(ServiceManager::GetService<AdmobManager>()->GetCount(), c.expected);
    }
    // The record saves the policy's live count.
    ServiceManager::GetService<AdmobManager>()->watchAd_count = 4;
    GameData* record = ServiceManager::GetService<GameData>();
    record->SetWatchTimes();
    EXPECT_EQ(record->watch_ad_n_times, 4);
}

TEST_F(StartupSequenceTest, EveryHandOverFlagKeepsTheClockStoppedAfterAnInterstitial) {
    ASSERT_TRUE(Startup().IsCompletedSuccessfully());
    const auto& pending = AdmobManager::Links().isPanelPending;
    ASSERT_TRUE(pending);
    EXPECT_FALSE(pending());
    for (bool* flag : {&GameVariables::IS_LOAD_SHOP, &GameVariables::IS_LOAD_RATING, &GameVariables::IS_LOAD_DIALOG,
                       &GameVariables::IS_LOAD_TUTORIAL, &GameVariables::IS_LOAD_WAVE}) {
        *flag = true;
        EXPECT_TRUE(pending());
        *flag = false;
    }
    GameVariables::IS_KEEP_OBJECT = true;  // not a panel
    EXPECT_FALSE(pending());
}

TEST_F(StartupSequenceTest, ANoAdsPlayersAdButtonsAreOffAndGreyWhenTheirPanelOpens) {
    ASSERT_TRUE(Startup().IsCompletedSuccessfully());
    GameData* record = ServiceManager::GetService<GameData>();
    for (bool noAds : {false, true}) {
        SCOPED_TRACE(noAds);
        record->isNoAd = noAds;
        engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel");
        panel->SetActive(false);
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("AdButton", &panel->transform());
        engine::Image& image = go->AddComponent<engine::Image>();
        engine::Button& button = go->AddComponent<engine::Button>();
        go->AddComponent<ButtonAds>()._button = &button;
        panel->SetActive(true);
        EXPECT_EQ(button.interactable(), !noAds);
        EXPECT_EQ(image.grey(), noAds);
    }
}

}  // namespace
}  // namespace reef
