#pragma once
// The AdMob network bridge: starts the advertisement SDK (events on the main thread, the test
// devices configured), creates the six units (a do-nothing unit for every slot without a unit
// id; full-screen units auto-loading) and turns each paid impression into a revenue report.

#include "sdk/IServiceLocator.h"
#include "sdk/ads/IAdBridge.h"
#include "sdk/ads/IAdListener.h"
#include "sdk/ads/IAdMobAdListener.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ambrix::Internal {

class AdMobAdBridge final : public IAdBridge, public IAdMobAdListener {
public:
    /// `serviceLocator` provides the units' log manager. An absent id gives a do-nothing unit; an
    /// empty one still makes a network unit.
    AdMobAdBridge(std::shared_ptr<IServiceLocator> serviceLocator, std::optional<std::string> bannerAdId,
                  std::optional<std::string> rectAdId, std::optional<std::string> appOpenAdId,
                  std::optional<std::string> interstitialAdId, std::optional<std::string> rewardedInterstitialAdId,
                  std::optional<std::string> rewardedAdId, bool useAdaptiveBannerAd,
                  std::optional<std::vector<std::string>> testDeviceIds);
    ~AdMobAdBridge() override;

    /// Starts the SDK; answers true once it has answered (its status is not examined). From then
    /// on paid impressions reach `listener`.
    engine::Task<bool> Initialize(IAdListener& listener) override;
    /// Opens the SDK's ad inspector; completes when it is closed (an error on closing is ignored).
    engine::Task<void> OpenInspector() override;
    std::shared_ptr<IBannerAd> CreateBannerAd() override;
    std::shared_ptr<IBannerAd> CreateRectAd() override;
    std::shared_ptr<IFullScreenAd> CreateAppOpenAd() override;
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd() override;
    std::shared_ptr<IFullScreenAd> CreateRewardedInterstitialAd() override;
    std::shared_ptr<IFullScreenAd> CreateRewardedAd() override;

    /// Reports `value` micros as revenue value / 1,000,000 (single precision) through the
    /// listener; dropped before the network has started.
    void OnAdPaid(std::int64_t value, const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                  const std::string& adSourceName) override;

    /// True once the network has answered its start (tests).
    bool HasListener() const { return _listener != nullptr; }

private:
    template <class Bridge>
    std::shared_ptr<IFullScreenAd> CreateFullScreen(const std::optional<std::string>& id);

    std::shared_ptr<IServiceLocator> _serviceLocator;
    std::optional<std::string> _bannerAdId;
    std::optional<std::string> _rectAdId;
    std::optional<std::string> _appOpenAdId;
    std::optional<std::string> _interstitialAdId;
    std::optional<std::string> _rewardedInterstitialAdId;
    std::optional<std::string> _rewardedAdId;
    bool _useAdaptiveBannerAd;
    std::optional<std::vector<std::string>> _testDeviceIds;
    IAdListener* _listener = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Ambrix::Internal
