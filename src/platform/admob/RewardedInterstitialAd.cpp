/*
 * Binds the rewarded interstitial kind and its concrete type to LoadAs, whose factory argument
 * makes the shared ad from a response; the request is unused and Show only forwards its reward
 * callback.
 */
#include "platform/admob/RewardedInterstitialAd.h"

namespace engine::standin::admob {

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    LoadAs<RewardedInterstitialAd>(AdKind::RewardedInterstitial, adUnitId, std::move(callback),
                                   [](const ResponseInfo& info) { return std::make_shared<RewardedInterstitialAd>(info); });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    ShowWith(std::move(onUserEarnedReward));
}

}  // namespace engine::standin::admob
