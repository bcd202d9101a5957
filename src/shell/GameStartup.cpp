#include "shell/GameStartup.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/DefaultFirebaseAnalytics.h"
#include "sdk/analytics/FirebaseAnalyticsManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <memory>

namespace reef {

class AdmobManager;

namespace {

// Whole-run services: the registry only points at them, so they are kept here for the process.
struct WholeRun {
    std::unique_ptr<GameData> gameData;
    std::unique_ptr<FirebaseRemoteConfigManager> config;
};

WholeRun& Kept() {
    static WholeRun kept;
    return kept;
}

bool AnalyticsProvided() {
    try {
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>() != nullptr;
    } catch (const Ambrix::ServiceException&) {
        return false;
    }
}

}  // namespace

engine::Task<void> RunStartupSequence() {
    if (!ServiceManager::Services().empty()) {
        if (ServiceManager::ServiceAvailable<GameData>())
            if (GameData* data = ServiceManager::GetService<GameData>()) data->LoadData();
        co_return;
    }

    WholeRun& kept = Kept();
    kept.gameData = std::make_unique<GameData>();
    ServiceManager::AddService<GameData>(kept.gameData.get());
    kept.gameData->LoadData();

    if (!AnalyticsProvided()) {
        std::shared_ptr<Ambrix::IAnalyticsManager> firebase = Ambrix::FirebaseAnalyticsManager::Builder().Build();
        auto analytics = std::make_shared<Ambrix::DefaultFirebaseAnalytics>(firebase, [] {
            // The five-argument soft-currency event carries the level the game scene shows.
            if (!ServiceManager::ServiceAvailable<MainManager>()) return 0;
            MainManager* main = ServiceManager::GetService<MainManager>();
            return main ? main->GetCurrentLevel() : 0;
        });
        // Events queue in the manager until its start completes; nothing here waits for it.
        firebase->Initialize(1.0f).Forget();
        Ambrix::ServiceLocator::Instance().Provide(analytics);
    }

    // The ad policy belongs between the analytics and the configuration. Until it is in the
    // build its registry entry is held empty: the record's save reads the policy's count of
    // watched ads while the game scene runs, and skips it for an empty entry.
    if (!ServiceManager::ServiceAvailable<AdmobManager>()) {
        ServiceManager::AddService<AdmobManager>(nullptr);
        if (!GameData::Links().watchAdCount) GameData::Links().watchAdCount = [](AdmobManager&) { return 0; };
    }

    kept.config = std::make_unique<FirebaseRemoteConfigManager>();
    ServiceManager::AddService<FirebaseRemoteConfigManager>(kept.config.get());
    co_return;
}

}  // namespace reef
