/*
 * Turns the collected settings into a working ads manager: a private service locator with a
 * console log feeds the AdMob bridge, and the manager takes ownership of that bridge.
 */
#include "sdk/ads/AdMobAdsManager.h"

#include "sdk/NullAudioManager.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/AdMobAdBridge.h"
#include "sdk/ads/BaseAdsManager.h"
#include "sdk/analytics/EngineAnalyticsManager.h"
#include "sdk/analytics/EngineLogManager.h"

namespace Ambrix {

// Settings are copied, not moved, so one builder can build several managers; each gets its own
// locator and bridge, while analytics and audio services that were set are shared between them.
std::shared_ptr<IAdsManager> AdMobAdsManager::Builder::Build() const {
    auto serviceLocator = std::make_shared<ServiceLocator>();
    serviceLocator->Provide(std::make_shared<EngineLogManager>());
    auto bridge = std::make_unique<Internal::AdMobAdBridge>(serviceLocator, _bannerAdId, _rectAdId, _appOpenAdId,
                                                            _interstitialAdId, _rewardedInterstitialAdId,
                                                            _rewardedAdId, _useAdaptiveBannerAd, _testDeviceIds);
    std::shared_ptr<IAnalyticsManager> analytics =
        _analyticsManager ? _analyticsManager : std::make_shared<EngineAnalyticsManager>();
    std::shared_ptr<IAudioManager> audio = _audioManager ? _audioManager : std::make_shared<NullAudioManager>();
    return std::make_shared<BaseAdsManager>(std::move(bridge), _bannerAdLoadedCallback, std::move(analytics),
                                            std::move(audio), false);
}

}  // namespace Ambrix
