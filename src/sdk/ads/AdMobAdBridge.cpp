/*
 * Connects the ads manager to the AdMob SDK: Initialize starts the SDK, the Create methods wrap a
 * network bridge in a banner or full-screen unit, and OnAdPaid carries revenue back. Each network
 * bridge receives this object as its paid-impression listener, so it must outlive the units it
 * creates. Revenue flows on to _listener, which stays null until the SDK answers its start. The
 * _alive token lets that answer arrive after this object is gone.
 */
#include "sdk/ads/AdMobAdBridge.h"

#include "sdk/ads/AdExtensions.h"
#include "sdk/ads/AdMobAppOpenAdBridge.h"
#include "sdk/ads/AdMobBannerAdBridge.h"
#include "sdk/ads/AdMobInterstitialAdBridge.h"
#include "sdk/ads/AdMobRewardedAdBridge.h"
#include "sdk/ads/AdMobRewardedInterstitialAdBridge.h"
#include "sdk/ads/BaseBannerAd.h"
#include "sdk/ads/BaseFullScreenAd.h"
#include "sdk/ads/NullBannerAd.h"
#include "sdk/ads/NullFullScreenAd.h"

#include "engine/async/TaskCompletionSource.h"
#include "platform/admob/MobileAds.h"

#include <exception>

namespace Ambrix::Internal {

namespace admob = engine::standin::admob;

AdMobAdBridge::AdMobAdBridge(std::shared_ptr<IServiceLocator> serviceLocator, std::optional<std::string> bannerAdId,
                             std::optional<std::string> rectAdId, std::optional<std::string> appOpenAdId,
                             std::optional<std::string> interstitialAdId,
                             std::optional<std::string> rewardedInterstitialAdId,
                             std::optional<std::string> rewardedAdId, bool useAdaptiveBannerAd,
                             std::optional<std::vector<std::string>> testDeviceIds)
    : _serviceLocator(std::move(serviceLocator)),
      _bannerAdId(std::move(bannerAdId)),
      _rectAdId(std::move(rectAdId)),
      _appOpenAdId(std::move(appOpenAdId)),
      _interstitialAdId(std::move(interstitialAdId)),
      _rewardedInterstitialAdId(std::move(rewardedInterstitialAdId)),
      _rewardedAdId(std::move(rewardedAdId)),
      _useAdaptiveBannerAd(useAdaptiveBannerAd),
      _testDeviceIds(std::move(testDeviceIds)) {}

// Marks the token false before the members go, so a start answer that arrives later leaves
// _listener alone.
AdMobAdBridge::~AdMobAdBridge() { *_alive = false; }

// The address of listener is kept without ownership, so it must stay valid for as long as paid
// impressions can arrive. A throw while starting becomes a failed task, so callers meet it when
// awaiting rather than at the call.
engine::Task<bool> AdMobAdBridge::Initialize(IAdListener& listener) {
    engine::TaskCompletionSource<bool> started;
    try {
        admob::MobileAds::RaiseAdEventsOnUnityMainThread(true);
        admob::MobileAds::Initialize(
            [this, alive = std::weak_ptr<bool>(_alive), started, &listener](const admob::InitializationStatus&) mutable {
                // The weak token is checked before this is touched; the task is completed either
                // way, so a waiting caller does not hang when the bridge has gone.
                if (auto token = alive.lock(); token && *token) _listener = &listener;
                started.TrySetResult(true);
            });
        admob::RequestConfiguration configuration;
        // An absent device list is sent as an empty one.
        configuration.testDeviceIds = _testDeviceIds.value_or(std::vector<std::string>{});
        admob::MobileAds::SetRequestConfiguration(configuration);
    } catch (...) {
        return engine::Task<bool>::FromException(std::current_exception());
    }
    return started.GetTask();
}

engine::Task<void> AdMobAdBridge::OpenInspector() {
    engine::TaskCompletionSource<void> closed;
    // The callback captures the completion source and not this, so the inspector may close after
    // the bridge is destroyed.
    admob::MobileAds::OpenAdInspector([closed](const admob::AdInspectorError*) mutable { closed.TrySetResult(); });
    return closed.GetTask();
}

std::shared_ptr<IBannerAd> AdMobAdBridge::CreateBannerAd() {
    if (!_bannerAdId) return std::make_shared<NullBannerAd>();
    return std::make_shared<BaseBannerAd>(
        *_serviceLocator, std::make_unique<AdMobBannerAdBridge>(*_bannerAdId, _useAdaptiveBannerAd, false, *this));
}

std::shared_ptr<IBannerAd> AdMobAdBridge::CreateRectAd() {
    if (!_rectAdId) return std::make_shared<NullBannerAd>();
    // The rectangle has a fixed size, so the adaptive setting is not passed on here.
    return std::make_shared<BaseBannerAd>(*_serviceLocator,
                                          std::make_unique<AdMobBannerAdBridge>(*_rectAdId, false, true, *this));
}

// Bridge must be constructible from a unit id and a paid-impression listener. The template is
// defined here because its uses are the four methods below.
template <class Bridge>
std::shared_ptr<IFullScreenAd> AdMobAdBridge::CreateFullScreen(const std::optional<std::string>& id) {
    if (!id) return std::make_shared<NullFullScreenAd>();
    std::shared_ptr<IFullScreenAd> unit =
        std::make_shared<BaseFullScreenAd>(*_serviceLocator, std::make_unique<Bridge>(*id, *this));
    // AutoLoad applies to network units; the do-nothing unit has already been returned above.
    return AdExtensions::AutoLoad(std::move(unit));
}

std::shared_ptr<IFullScreenAd> AdMobAdBridge::CreateAppOpenAd() {
    return CreateFullScreen<AdMobAppOpenAdBridge>(_appOpenAdId);
}
std::shared_ptr<IFullScreenAd> AdMobAdBridge::CreateInterstitialAd() {
    return CreateFullScreen<AdMobInterstitialAdBridge>(_interstitialAdId);
}
std::shared_ptr<IFullScreenAd> AdMobAdBridge::CreateRewardedInterstitialAd() {
    return CreateFullScreen<AdMobRewardedInterstitialAdBridge>(_rewardedInterstitialAdId);
}
std::shared_ptr<IFullScreenAd> AdMobAdBridge::CreateRewardedAd() {
    return CreateFullScreen<AdMobRewardedAdBridge>(_rewardedAdId);
}

void AdMobAdBridge::OnAdPaid(std::int64_t value, const std::string& currencyCode, AdFormat format,
                             const std::string& adUnit, const std::string& adSourceName) {
    if (!_listener) return;
    // Single precision, as the network reports it, then widened.
    float revenue = static_cast<float>(value) / 1000000.0f;
    // For example, 1,250,000 micros become 1.25 in the given currency.
    _listener->OnAdPaid(AdNetwork::AdMob, adSourceName, static_cast<double>(revenue), currencyCode, format, adUnit);
}

}  // namespace Ambrix::Internal
