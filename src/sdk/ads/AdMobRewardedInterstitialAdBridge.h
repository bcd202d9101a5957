#pragma once
// The AdMob rewarded-interstitial bridge: as the rewarded bridge, with its own format.

#include "sdk/ads/AdMobFullScreenAdBridge.h"

#include "platform/admob/RewardedInterstitialAd.h"

namespace Ambrix::Internal {

class AdMobRewardedInterstitialAdBridge final : public AdMobFullScreenAdBridge<engine::standin::admob::RewardedInterstitialAd> {
public:
    /// `listener` hears the paid impressions and must outlive the bridge.
    AdMobRewardedInterstitialAdBridge(std::string id, IAdMobAdListener& listener);

private:
    void RequestAd(LoadCallback callback) override;
    void ShowAd(engine::standin::admob::RewardedInterstitialAd& ad) override;
};

}  // namespace Ambrix::Internal
