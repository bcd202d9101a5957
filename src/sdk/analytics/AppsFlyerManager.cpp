#include "sdk/analytics/AppsFlyerManager.h"

#include "engine/app/Settings.h"
#include "sdk/analytics/AppsFlyerBridge.h"

namespace Ambrix {
namespace {

// The account values this build carries when settings.json names none. The desktop stand-in
// takes any non-empty key; a device build replaces these with its own.
constexpr const char* kDevKeySetting = "appsflyer_dev_key";
constexpr const char* kDefaultDevKey = "reefshot-desktop";
constexpr const char* kAppIdSetting = "appsflyer_app_id";
constexpr const char* kDefaultAppId = "";

}  // namespace

std::string AppsFlyerManager::DevKeySetting() { return engine::Settings::Get(kDevKeySetting, kDefaultDevKey); }

std::string AppsFlyerManager::AppIdSetting() { return engine::Settings::Get(kAppIdSetting, kDefaultAppId); }

std::unique_ptr<BaseAnalyticsManager> AppsFlyerManager::Builder::Build() const {
    return std::make_unique<BaseAnalyticsManager>(std::make_unique<Internal::AppsFlyerBridge>(DevKey, AppId, IsDebug));
}

}  // namespace Ambrix
