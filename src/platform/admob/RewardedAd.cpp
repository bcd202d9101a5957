/*
 * Hands loading and showing to LoadAs and ShowWith, giving the ad kind and a factory that builds
 * the concrete ad; the request argument is not read.
 */
#include "platform/admob/RewardedAd.h"

namespace engine::standin::admob {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    LoadAs<RewardedAd>(AdKind::Rewarded, adUnitId, std::move(callback),
                       [](const ResponseInfo& info) { return std::make_shared<RewardedAd>(info); });
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    ShowWith(std::move(onUserEarnedReward));
}

}  // namespace engine::standin::admob
