/*
 * Supplies the base manager with a newly made bridge that writes to the engine log.
 */
#include "sdk/analytics/EngineAnalyticsManager.h"

#include "sdk/analytics/EngineAnalyticsBridge.h"

namespace Ambrix {

EngineAnalyticsManager::EngineAnalyticsManager() : BaseAnalyticsManager(std::make_unique<Internal::EngineAnalyticsBridge>()) {}

}  // namespace Ambrix
