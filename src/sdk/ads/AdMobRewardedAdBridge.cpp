/*
 * Supplies the rewarded load and show calls to the shared full-screen flow.
 */
#include "sdk/ads/AdMobRewardedAdBridge.h"

namespace Ambrix::Internal {

namespace admob = engine::standin::admob;

AdMobRewardedAdBridge::AdMobRewardedAdBridge(std::string id, IAdMobAdListener& listener)
    : AdMobFullScreenAdBridge(std::move(id), listener, AdFormat::Rewarded, true) {}

void AdMobRewardedAdBridge::RequestAd(LoadCallback callback) {
    admob::RewardedAd::Load(_id, admob::AdRequest{}, std::move(callback));
}

// Without this callback the reward flag would stay false and each close would end as Canceled.
void AdMobRewardedAdBridge::ShowAd(admob::RewardedAd& ad) { ad.Show(RewardCallback()); }

}  // namespace Ambrix::Internal
