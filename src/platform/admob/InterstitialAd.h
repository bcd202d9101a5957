#pragma once
// An interstitial of the stand-in network: a full-screen house advertisement that may be closed
// after the network's close delay.

#include "platform/admob/AdRequest.h"
#include "platform/admob/FullScreenAd.h"

namespace engine::standin::admob {

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError* error)>;

    /// Requests an interstitial for `adUnitId`; `callback` gets the advertisement or the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    /// Puts it on screen; a failure is raised as OnAdFullScreenContentFailed.
    void Show();

    explicit InterstitialAd(ResponseInfo info) : FullScreenAd(AdKind::Interstitial, std::move(info)) {}
};

}  // namespace engine::standin::admob
