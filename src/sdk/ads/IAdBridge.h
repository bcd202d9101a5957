#pragma once
// What the ads manager asks of an ad network: start it and create its six units.

#include "engine/async/Task.h"
#include "sdk/ads/IBannerAd.h"
#include "sdk/ads/IFullScreenAd.h"

#include <memory>

namespace Ambrix {

class IAdListener;

class IAdBridge {
public:
    virtual ~IAdBridge() = default;
    /// Starts the network; `listener` receives the paid impressions from then on. Answers
    /// whether it started.
    virtual engine::Task<bool> Initialize(IAdListener& listener) = 0;
    /// Opens the network's diagnostic screen; completes when it is closed.
    virtual engine::Task<void> OpenInspector() = 0;
    virtual std::shared_ptr<IBannerAd> CreateBannerAd() = 0;
    virtual std::shared_ptr<IBannerAd> CreateRectAd() = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateAppOpenAd() = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateInterstitialAd() = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedInterstitialAd() = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedAd() = 0;
};

}  // namespace Ambrix
