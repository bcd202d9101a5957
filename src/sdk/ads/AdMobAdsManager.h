#pragma once
// The AdMob-backed ads manager and its builder: the settings of one manager (unit ids, adaptive
// banners, test devices, the analytics and audio services) and its assembly.

#include "sdk/IAudioManager.h"
#include "sdk/ads/IAdsManager.h"
#include "sdk/analytics/IAnalyticsManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ambrix {

class AdMobAdsManager {
public:
    /// Every setting is optional; a new builder holds none.
    class Builder {
    public:
        Builder& SetBannerAdId(std::string id) { return Set(_bannerAdId, std::move(id)); }
        Builder& SetRectAdId(std::string id) { return Set(_rectAdId, std::move(id)); }
        Builder& SetAppOpenAdId(std::string id) { return Set(_appOpenAdId, std::move(id)); }
        Builder& SetInterstitialAdId(std::string id) { return Set(_interstitialAdId, std::move(id)); }
        Builder& SetRewardedInterstitialAdId(std::string id) { return Set(_rewardedInterstitialAdId, std::move(id)); }
        Builder& SetRewardedAdId(std::string id) { return Set(_rewardedAdId, std::move(id)); }
        /// The banner takes the adaptive size across the full screen width.
        Builder& SetUseAdaptiveBannerAd(bool value) {
            _useAdaptiveBannerAd = value;
            return *this;
        }
        /// Called whenever the banner loads.
        Builder& SetBannerAdLoadedCallback(std::function<void()> callback) {
            _bannerAdLoadedCallback = std::move(callback);
            return *this;
        }
        /// Devices that receive test advertisements.
        Builder& SetTestDeviceIds(std::vector<std::string> ids) { return Set(_testDeviceIds, std::move(ids)); }
        /// Receives the revenue reports; the console analytics manager when not set.
        Builder& SetAnalyticsManager(std::shared_ptr<IAnalyticsManager> manager) {
            _analyticsManager = std::move(manager);
            return *this;
        }
        /// Silenced during shows; a do-nothing audio manager when not set.
        Builder& SetAudioManager(std::shared_ptr<IAudioManager> manager) {
            _audioManager = std::move(manager);
            return *this;
        }

        /// A BaseAdsManager over an AdMobAdBridge (units logging to the console through a private
        /// service locator), with show reports off.
        std::shared_ptr<IAdsManager> Build() const;

    private:
        template <class T>
        Builder& Set(std::optional<T>& field, T value) {
            field = std::move(value);
            return *this;
        }

        std::optional<std::string> _bannerAdId;
        std::optional<std::string> _rectAdId;
        std::optional<std::string> _appOpenAdId;
        std::optional<std::string> _interstitialAdId;
        std::optional<std::string> _rewardedInterstitialAdId;
        std::optional<std::string> _rewardedAdId;
        bool _useAdaptiveBannerAd = false;
        std::function<void()> _bannerAdLoadedCallback;
        std::optional<std::vector<std::string>> _testDeviceIds;
        std::shared_ptr<IAnalyticsManager> _analyticsManager;
        std::shared_ptr<IAudioManager> _audioManager;
    };
};

}  // namespace Ambrix
