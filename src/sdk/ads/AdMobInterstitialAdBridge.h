#pragma once
// The AdMob interstitial bridge: loads with the unit id and a new request; shows the advertisement.

#include "sdk/ads/AdMobFullScreenAdBridge.h"

#include "platform/admob/InterstitialAd.h"

namespace Ambrix::Internal {

class AdMobInterstitialAdBridge final : public AdMobFullScreenAdBridge<engine::standin::admob::InterstitialAd> {
public:
    /// `listener` hears the paid impressions and must outlive the bridge.
    AdMobInterstitialAdBridge(std::string id, IAdMobAdListener& listener);

private:
    void RequestAd(LoadCallback callback) override;
    void ShowAd(engine::standin::admob::InterstitialAd& ad) override;
};

}  // namespace Ambrix::Internal
