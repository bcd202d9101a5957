#pragma once
// Builds the Firebase analytics manager: a BaseAnalyticsManager over a FirebaseAnalyticsBridge.

#include "sdk/analytics/BaseAnalyticsManager.h"

#include <memory>

namespace Ambrix {

class FirebaseAnalyticsManager {
public:
    class Builder {
    public:
        /// A manager over a new Firebase bridge (the shared Firebase start, tracking through Platform).
        std::unique_ptr<BaseAnalyticsManager> Build() const;
    };
};

}  // namespace Ambrix
