#pragma once
// The console analytics manager: a BaseAnalyticsManager over a new EngineAnalyticsBridge. The
// AdMob builder falls back to it when it is given no analytics manager.

#include "sdk/analytics/BaseAnalyticsManager.h"

namespace Ambrix {

class EngineAnalyticsManager : public BaseAnalyticsManager {
public:
    /// Over a fresh console bridge.
    EngineAnalyticsManager();
};

}  // namespace Ambrix
