#pragma once
// The AdMob rewarded bridge: loads with the unit id and a new request; shows with a reward
// callback, and answers Completed only when the reward came (see AdMobFullScreenAdBridge).

#include "sdk/ads/AdMobFullScreenAdBridge.h"

#include "platform/admob/RewardedAd.h"

namespace Ambrix::Internal {

class AdMobRewardedAdBridge final : public AdMobFullScreenAdBridge<engine::standin::admob::RewardedAd> {
public:
    /// `listener` hears the paid impressions and must outlive the bridge.
    AdMobRewardedAdBridge(std::string id, IAdMobAdListener& listener);

private:
    void RequestAd(LoadCallback callback) override;
    void ShowAd(engine::standin::admob::RewardedAd& ad) override;
};

}  // namespace Ambrix::Internal
