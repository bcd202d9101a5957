#pragma once
// A rewarded advertisement of the stand-in network: it pays its reward only when watched to the
// end, and may be closed early (no reward).

#include "platform/admob/AdRequest.h"
#include "platform/admob/FullScreenAd.h"

namespace engine::standin::admob {

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const LoadAdError* error)>;

    /// Requests a rewarded advertisement for `adUnitId`.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    /// Puts it on screen; `onUserEarnedReward` is called when the reward is earned.
    void Show(std::function<void(const Reward&)> onUserEarnedReward);

    explicit RewardedAd(ResponseInfo info) : FullScreenAd(AdKind::Rewarded, std::move(info)) {}
};

}  // namespace engine::standin::admob
