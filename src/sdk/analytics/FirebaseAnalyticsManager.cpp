/*
 * Assembles a Firebase-backed analytics manager; each build makes a new manager with its own new
 * bridge.
 */
#include "sdk/analytics/FirebaseAnalyticsManager.h"

#include "sdk/analytics/FirebaseAnalyticsBridge.h"

namespace Ambrix {

std::unique_ptr<BaseAnalyticsManager> FirebaseAnalyticsManager::Builder::Build() const {
    return std::make_unique<BaseAnalyticsManager>(std::make_unique<Internal::FirebaseAnalyticsBridge>());
}

}  // namespace Ambrix
