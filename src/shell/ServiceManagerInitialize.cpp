// The start-up sequence (ServiceManager::Initialize). The first call, from the loading scene
// with an empty registry, creates and enters the services that live for the whole run; every
// later call (each start of the game scene) only reloads the player record from the store.
//
// First run, in order:
//   1. (registry not empty: reload GameData and stop)
//   2. GameData: create, enter, LoadData
//   3. the Firebase log manager, built and let go
//   4. the Firebase analytics manager, and the game's analytics events over it
//   5. the AppsFlyer analytics manager (developer key from settings, no app id, debug on)
//   6. both joined, Firebase first; await its start (1 s time-out)
//   7. the ad policy over the joined manager: create, await its start, enter
//   8. await the joined manager's start once more (done at once when step 6 was)
//   9. the game's analytics events provided to the shared locator as "IFirebaseAnalytics"
//  10. the configuration manager: create, start Init without waiting, enter
//  11. the VIP helper: create, enter
// The first step that throws ends the sequence with that error; the steps after it are not run.
// Each awaited step resumes on the main thread (the scheduler's task queue).

#include "shell/ServiceManager.h"

#include "cannon/VipMemberManager.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/AdmobManager.h"
#include "sdk/analytics/AppsFlyerManager.h"
#include "sdk/analytics/DefaultFirebaseAnalytics.h"
#include "sdk/analytics/FirebaseAnalyticsManager.h"
#include "sdk/analytics/FirebaseLogManager.h"
#include "sdk/analytics/MultiAnalyticsManager.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"

#include <memory>
#include <vector>

namespace reef {

namespace {

/// Seconds the joined analytics manager is given to start (steps 6 and 8).
constexpr float kAnalyticsTimeOut = 1.0f;

// The registry only points at the whole-run services; they are owned here and never destroyed
// (like the shared service locator), so nothing of theirs runs while statics are torn down at
// exit. A later first run (tests that empty the registry) replaces them.
struct WholeRunServices {
    std::unique_ptr<GameData> gameData;
    std::unique_ptr<AdmobManager> admobManager;
    std::unique_ptr<FirebaseRemoteConfigManager> configManager;
    std::unique_ptr<VipMemberManager> vipMemberManager;
};

WholeRunServices& Kept() {
    static WholeRunServices* kept = new WholeRunServices();
    return *kept;
}

/// The game scene's level for the five-argument soft-currency event; 0 outside the game scene.
std::int32_t CurrentLevel() {
    if (!ServiceManager::ServiceAvailable<MainManager>()) return 0;
    const MainManager* main = ServiceManager::GetService<MainManager>();
    return main ? main->GetCurrentLevel() : 0;
}

/// What the ad policy and the player record need of each other and of the game.
void LinkAdPolicy() {
    AdmobManager::Links().playerRecord = []() -> GameData* {
        return ServiceManager::ServiceAvailable<GameData>() ? ServiceManager::GetService<GameData>() : nullptr;
    };
    AdmobManager::Links().isPanelPending = [] {
        return GameVariables::IS_LOAD_SHOP || GameVariables::IS_LOAD_RATING || GameVariables::IS_LOAD_DIALOG ||
               GameVariables::IS_LOAD_TUTORIAL || GameVariables::IS_LOAD_WAVE;
    };
    GameData::Links().watchAdCount = [](AdmobManager& admob) { return admob.watchAd_count; };
}

}  // namespace

engine::Task<void> ServiceManager::Initialize() {
    // 1. A later run: the whole-run services exist; only the player record is read again.
    if (!Services().empty()) {
        if (GameData* gameData = GetService<GameData>()) gameData->LoadData();
        co_return;
    }
    WholeRunServices& kept = Kept();

    // 2.
    kept.gameData = std::make_unique<GameData>();
    AddService<GameData>(kept.gameData.get());
    kept.gameData->LoadData();

    // 3. Built and let go: it is never initialised, and nothing logs through it.
    Ambrix::FirebaseLogManager::Builder().Build();

    // 4.
    std::shared_ptr<Ambrix::IAnalyticsManager> firebase = Ambrix::FirebaseAnalyticsManager::Builder().Build();
    auto firebaseAnalytics = std::make_shared<Ambrix::DefaultFirebaseAnalytics>(firebase, CurrentLevel);

    // 5. The developer key is an account value of the build.
    Ambrix::AppsFlyerManager::Builder appsFlyerBuilder;
    appsFlyerBuilder.DevKey = Ambrix::AppsFlyerManager::DevKeySetting();
    appsFlyerBuilder.AppId = "";
    appsFlyerBuilder.IsDebug = true;
    std::shared_ptr<Ambrix::IAnalyticsManager> appsFlyer = appsFlyerBuilder.Build();

    // 6. Each manager races its backend against the time-out; neither can hold the start up.
    auto analytics = std::make_shared<Ambrix::MultiAnalyticsManager>(
        std::vector<std::shared_ptr<Ambrix::IAnalyticsManager>>{firebase, appsFlyer});
    co_await analytics->Initialize(kAnalyticsTimeOut);

    // 7.
    LinkAdPolicy();
    auto admobManager = std::make_unique<AdmobManager>(analytics);
    co_await admobManager->Initialize();
    kept.admobManager = std::move(admobManager);
    AddService<AdmobManager>(kept.admobManager.get());

    // 8.
    co_await analytics->Initialize(kAnalyticsTimeOut);

    // 9. From here on game code finds its analytics events.
    Ambrix::ServiceLocator::Instance().Provide(firebaseAnalytics);

    // 10. Throws ConfigError for a missing or malformed table; the sequence ends there.
    kept.configManager = std::make_unique<FirebaseRemoteConfigManager>();
    kept.configManager->Init().Forget();
    AddService<FirebaseRemoteConfigManager>(kept.configManager.get());

    // 11.
    kept.vipMemberManager = std::make_unique<VipMemberManager>();
    AddService<VipMemberManager>(kept.vipMemberManager.get());
}

}  // namespace reef
