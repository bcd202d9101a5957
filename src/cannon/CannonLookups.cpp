/*
 * Answers the cannon's questions about the configuration, the tutorial and analytics when some of
 * them may be absent. Each table getter looks the configuration up afresh and falls back to a
 * static default, while the tutorial and analytics calls turn absence into false and null.
 */
#include "cannon/CannonLookups.h"

#include "cannon/CannonLinks.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "engine/app/Log.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"

namespace reef::cannon {
namespace {

const FirebaseRemoteConfigManager* Config() { return Registered<FirebaseRemoteConfigManager>(); }

}  // namespace

const ConfigWeapon& WeaponTable() {
    // Static, so the returned reference outlives the call; a caller that keeps it won't see a
    // configuration registered later.
    static const ConfigWeapon none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configWeapon : none;
}

const AdConfig& AdTable() {
    static const AdConfig none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configAd : none;
}

const DialogConfig& DialogTable() {
    static const DialogConfig none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configDialog : none;
}

const Fishes& FishTable() {
    static const Fishes none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configFish : none;
}

bool TutorialRunning() {
    std::optional<bool> running = AskLinked<TutorialManager>(CannonLinks::Get().isStartTutorial);
    return running.value_or(false);
}

std::shared_ptr<Ambrix::IFirebaseAnalytics> GameAnalytics() {
    try {
        // Tried on each call, so a service provided later is still found; only ServiceException
        // becomes null.
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException& e) {
        // Reporting is optional for play; say so once rather than on every shot.
        static bool told = false;
        if (!told) engine::Log::Warning("The cannon reports no analytics: {}", e.what());
        told = true;
        return nullptr;
    }
}

}  // namespace reef::cannon
