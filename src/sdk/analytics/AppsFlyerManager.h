#pragma once
// Builds the AppsFlyer analytics manager: a BaseAnalyticsManager over an AppsFlyerBridge. The
// account values are settings ("appsflyer_dev_key", "appsflyer_app_id" in settings.json); the
// build carries desktop defaults for them.

#include "sdk/analytics/BaseAnalyticsManager.h"

#include <memory>
#include <string>

namespace Ambrix {

class AppsFlyerManager {
public:
    /// The developer key: the setting "appsflyer_dev_key", else the build's default.
    static std::string DevKeySetting();
    /// The app id: the setting "appsflyer_app_id", else the build's default (empty on desktop).
    static std::string AppIdSetting();

    class Builder {
    public:
        /// The attribution service's developer key; required.
        std::string DevKey;
        /// The app's id at the attribution service.
        std::string AppId;
        /// Turns the SDK's debug lines on.
        bool IsDebug = false;

        /// A manager over AppsFlyerBridge(DevKey, AppId, IsDebug). With an empty DevKey the SDK
        /// logs an error and never starts, so nothing is sent.
        std::unique_ptr<BaseAnalyticsManager> Build() const;
    };
};

}  // namespace Ambrix
