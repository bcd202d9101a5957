#pragma once
// A network that has nothing to show: it starts at once and creates do-nothing units.

#include "sdk/ads/IAdBridge.h"

namespace Ambrix {

class NullAdsBridge final : public IAdBridge {
public:
    /// Answers true at once.
    engine::Task<bool> Initialize(IAdListener& listener) override;
    /// Completes at once.
    engine::Task<void> OpenInspector() override;
    std::shared_ptr<IBannerAd> CreateBannerAd() override;
    std::shared_ptr<IBannerAd> CreateRectAd() override;
    std::shared_ptr<IFullScreenAd> CreateAppOpenAd() override;
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd() override;
    std::shared_ptr<IFullScreenAd> CreateRewardedInterstitialAd() override;
    std::shared_ptr<IFullScreenAd> CreateRewardedAd() override;
};

}  // namespace Ambrix
