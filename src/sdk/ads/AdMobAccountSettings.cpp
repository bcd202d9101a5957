/*
 * Reads the ad unit ids and test device ids from the settings and hands them to the ads manager's
 * builder. Each slot holds either an id or no value, and ApplyTo skips the empty ones, so the
 * builder's setter is not called for them. Values of the wrong type are logged and replaced
 * instead of stopping the start.
 */
#include "sdk/ads/AdMobAccountSettings.h"

#include "engine/app/Log.h"
#include "engine/app/Settings.h"

namespace Ambrix {

namespace {

// The units this build ships with. The stand-in network serves any unit id; a published build
// sets the account's own ids in settings.json.
constexpr const char* kDefaultBannerId = "reefshot-house/banner";
constexpr const char* kDefaultInterstitialId = "reefshot-house/interstitial";
constexpr const char* kDefaultRewardedId = "reefshot-house/rewarded";

std::optional<std::string> ReadId(const char* key, std::optional<std::string> fallback) {
    // Presence is checked first because the default passed to Get below is itself a JSON null,
    // which would make a missing key look like an explicit null.
    if (!engine::Settings::Has(key)) return fallback;
    nlohmann::json value = engine::Settings::Get<nlohmann::json>(key, nlohmann::json());
    // A null overrides even a built-in default: setting "admob_banner_id" to null leaves the
    // banner slot without a unit, whereas leaving the key out keeps the default.
    if (value.is_null()) return std::nullopt;  // explicitly no unit for this slot
    if (!value.is_string()) {
        engine::Log::Warning("setting \"{}\" must be a text (an ad unit id); using the build's default", key);
        return fallback;
    }
    return value.get<std::string>();
}

}  // namespace

AdMobAccountSettings AdMobAccountSettings::FromSettings() {
    AdMobAccountSettings s;
    s.bannerAdId = ReadId("admob_banner_id", kDefaultBannerId);
    s.rectAdId = ReadId("admob_rect_id", std::nullopt);
    s.appOpenAdId = ReadId("admob_app_open_id", std::nullopt);
    s.interstitialAdId = ReadId("admob_interstitial_id", kDefaultInterstitialId);
    s.rewardedInterstitialAdId = ReadId("admob_rewarded_interstitial_id", std::nullopt);
    s.rewardedAdId = ReadId("admob_rewarded_id", kDefaultRewardedId);
    if (engine::Settings::Has("admob_test_device_ids")) {
        nlohmann::json ids = engine::Settings::Get<nlohmann::json>("admob_test_device_ids", nlohmann::json());
        // The list is taken whole or not at all: ["a", 5] yields no ids rather than just "a". An
        // empty list passes the check and gives no warning.
        bool ok = ids.is_array();
        if (ok)
            for (const auto& id : ids) ok = ok && id.is_string();
        if (ok) {
            for (const auto& id : ids) s.testDeviceIds.push_back(id.get<std::string>());
        } else {
            engine::Log::Warning("setting \"admob_test_device_ids\" must be a list of texts; using none");
        }
    }
    return s;
}

void AdMobAccountSettings::ApplyTo(AdMobAdsManager::Builder& builder) const {
    if (bannerAdId) builder.SetBannerAdId(*bannerAdId);
    if (rectAdId) builder.SetRectAdId(*rectAdId);
    if (appOpenAdId) builder.SetAppOpenAdId(*appOpenAdId);
    if (interstitialAdId) builder.SetInterstitialAdId(*interstitialAdId);
    if (rewardedInterstitialAdId) builder.SetRewardedInterstitialAdId(*rewardedInterstitialAdId);
    if (rewardedAdId) builder.SetRewardedAdId(*rewardedAdId);
    // Called even when the list is empty, unlike the unit id setters above.
    builder.SetTestDeviceIds(testDeviceIds);
}

}  // namespace Ambrix
