/*
 * Supplies the completed task that Initialize returns, ignoring the time limit.
 */
#include "sdk/analytics/NullAnalyticsManager.h"

namespace Ambrix {

engine::Task<void> NullAnalyticsManager::Initialize(float) { return engine::Task<void>::CompletedTask(); }

}  // namespace Ambrix
