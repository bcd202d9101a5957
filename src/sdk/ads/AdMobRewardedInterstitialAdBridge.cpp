/*
 * Supplies the rewarded-interstitial load and show calls to the shared full-screen flow.
 */
#include "sdk/ads/AdMobRewardedInterstitialAdBridge.h"

namespace Ambrix::Internal {

namespace admob = engine::standin::admob;

// The true turns on reward tracking and the delayed answer after closing; the format labels the
// revenue reports.
AdMobRewardedInterstitialAdBridge::AdMobRewardedInterstitialAdBridge(std::string id, IAdMobAdListener& listener)
    : AdMobFullScreenAdBridge(std::move(id), listener, AdFormat::RewardedInterstitial, true) {}

void AdMobRewardedInterstitialAdBridge::RequestAd(LoadCallback callback) {
    admob::RewardedInterstitialAd::Load(_id, admob::AdRequest{}, std::move(callback));
}

void AdMobRewardedInterstitialAdBridge::ShowAd(admob::RewardedInterstitialAd& ad) { ad.Show(RewardCallback()); }

}  // namespace Ambrix::Internal
