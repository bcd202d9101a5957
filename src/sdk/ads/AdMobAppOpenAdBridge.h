#pragma once
// The AdMob app-open bridge: loads with the unit id, the screen's current orientation and a new
// request; otherwise as the interstitial.

#include "sdk/ads/AdMobFullScreenAdBridge.h"

#include "platform/admob/AppOpenAd.h"

namespace Ambrix::Internal {

class AdMobAppOpenAdBridge final : public AdMobFullScreenAdBridge<engine::standin::admob::AppOpenAd> {
public:
    /// `listener` hears the paid impressions and must outlive the bridge.
    AdMobAppOpenAdBridge(std::string id, IAdMobAdListener& listener);

private:
    void RequestAd(LoadCallback callback) override;
    void ShowAd(engine::standin::admob::AppOpenAd& ad) override;
};

}  // namespace Ambrix::Internal
