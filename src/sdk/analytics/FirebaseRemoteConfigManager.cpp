/*
 * Pairs the Firebase bridge with a local one over the same defaults.
 */
#include "sdk/analytics/FirebaseRemoteConfigManager.h"

#include "sdk/analytics/FirebaseRemoteConfigBridge.h"
#include "sdk/analytics/LocalRemoteConfigBridge.h"

namespace Ambrix {

std::unique_ptr<BaseRemoteConfigManager> FirebaseRemoteConfigManager::Builder::Build() const {
    // Copied on each call, so changing the builder afterwards does not reach a manager already
    // built.
    auto defaults = std::make_shared<const ParameterMap>(Defaults);
    return std::make_unique<BaseRemoteConfigManager>(
        std::make_shared<Internal::FirebaseRemoteConfigBridge>(defaults, UseRealTime),
        std::make_shared<Internal::LocalRemoteConfigBridge>(defaults));
}

}  // namespace Ambrix
