#pragma once
// A rewarded interstitial of the stand-in network: shown like an interstitial at a natural
// break, and paying like a rewarded advertisement when watched to the end.

#include "platform/admob/AdRequest.h"
#include "platform/admob/FullScreenAd.h"

namespace engine::standin::admob {

class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const LoadAdError* error)>;

    /// Requests a rewarded interstitial for `adUnitId`.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    /// Puts it on screen; `onUserEarnedReward` is called when the reward is earned.
    void Show(std::function<void(const Reward&)> onUserEarnedReward);

    explicit RewardedInterstitialAd(ResponseInfo info) : FullScreenAd(AdKind::RewardedInterstitial, std::move(info)) {}
};

}  // namespace engine::standin::admob
