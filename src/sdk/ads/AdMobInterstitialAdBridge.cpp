/*
 * Supplies the interstitial load and show calls to the shared full-screen flow.
 */
#include "sdk/ads/AdMobInterstitialAdBridge.h"

namespace Ambrix::Internal {

namespace admob = engine::standin::admob;

// The false marks a format without a reward, so closing the advertisement completes the show at
// once.
AdMobInterstitialAdBridge::AdMobInterstitialAdBridge(std::string id, IAdMobAdListener& listener)
    : AdMobFullScreenAdBridge(std::move(id), listener, AdFormat::Interstitial, false) {}

void AdMobInterstitialAdBridge::RequestAd(LoadCallback callback) {
    admob::InterstitialAd::Load(_id, admob::AdRequest{}, std::move(callback));
}

void AdMobInterstitialAdBridge::ShowAd(admob::InterstitialAd& ad) { ad.Show(); }

}  // namespace Ambrix::Internal
