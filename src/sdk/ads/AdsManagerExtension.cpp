/*
 * Turns each named shorthand into one ShowFullScreenAd call with the matching format. Nothing is
 * awaited or caught here: the manager's own task goes straight back, so the caller receives its
 * result or its exception.
 */
#include "sdk/ads/AdsManagerExtension.h"

namespace Ambrix {

engine::Task<ShowResult> AdsManagerExtension::ShowAppOpenAd(IAdsManager& m) {
    return m.ShowFullScreenAd(AdFormat::AppOpen);
}
// The overloads with extra parameters pass the map on by reference, unchanged; the ones without
// leave that argument to ShowFullScreenAd's own declaration.
engine::Task<ShowResult> AdsManagerExtension::ShowAppOpenAd(IAdsManager& m, const ParameterMap& extra) {
    return m.ShowFullScreenAd(AdFormat::AppOpen, extra);
}
engine::Task<ShowResult> AdsManagerExtension::ShowInterstitialAd(IAdsManager& m) {
    return m.ShowFullScreenAd(AdFormat::Interstitial);
}
engine::Task<ShowResult> AdsManagerExtension::ShowInterstitialAd(IAdsManager& m, const ParameterMap& extra) {
    return m.ShowFullScreenAd(AdFormat::Interstitial, extra);
}
engine::Task<ShowResult> AdsManagerExtension::ShowRewardedInterstitialAd(IAdsManager& m) {
    return m.ShowFullScreenAd(AdFormat::RewardedInterstitial);
}
engine::Task<ShowResult> AdsManagerExtension::ShowRewardedInterstitialAd(IAdsManager& m, const ParameterMap& extra) {
    return m.ShowFullScreenAd(AdFormat::RewardedInterstitial, extra);
}
engine::Task<ShowResult> AdsManagerExtension::ShowRewardedAd(IAdsManager& m) {
    return m.ShowFullScreenAd(AdFormat::Rewarded);
}
engine::Task<ShowResult> AdsManagerExtension::ShowRewardedAd(IAdsManager& m, const ParameterMap& extra) {
    return m.ShowFullScreenAd(AdFormat::Rewarded, extra);
}

}  // namespace Ambrix
