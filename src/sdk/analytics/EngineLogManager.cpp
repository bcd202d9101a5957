/*
 * Supplies the base log manager with a newly made bridge to the engine console.
 */
#include "sdk/analytics/EngineLogManager.h"

#include "sdk/analytics/EngineLogBridge.h"

#include <memory>

namespace Ambrix {

EngineLogManager::EngineLogManager() : BaseLogManager(std::make_shared<Internal::EngineLogBridge>()) {}

}  // namespace Ambrix
