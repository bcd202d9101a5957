#pragma once
// The AdMob account values of this build: the unit ids of the six slots and the test devices,
// read from settings.json ("admob_banner_id", "admob_interstitial_id", "admob_rewarded_id",
// "admob_rect_id", "admob_app_open_id", "admob_rewarded_interstitial_id",
// "admob_test_device_ids"). The build carries a banner, an interstitial and a rewarded unit by
// default; the other slots stay empty unless set. Unit ids are never logged.

#include "sdk/ads/AdMobAdsManager.h"

#include <optional>
#include <string>
#include <vector>

namespace Ambrix {

struct AdMobAccountSettings {
    std::optional<std::string> bannerAdId;
    std::optional<std::string> rectAdId;
    std::optional<std::string> appOpenAdId;
    std::optional<std::string> interstitialAdId;
    std::optional<std::string> rewardedInterstitialAdId;
    std::optional<std::string> rewardedAdId;
    std::vector<std::string> testDeviceIds;

    /// The build's defaults overlaid with settings.json. A value of the wrong type is refused
    /// with a warning naming the setting (not its value).
    static AdMobAccountSettings FromSettings();
    /// Gives `builder` every unit id that is set and the test devices.
    void ApplyTo(AdMobAdsManager::Builder& builder) const;
};

}  // namespace Ambrix
