/*
 * Gives callers a named static function per full-screen format, so they need not pass an AdFormat.
 * The class holds no state and works on whichever manager it is given.
 */
#pragma once
// Shorthands over any ads manager for the four full-screen formats.

#include "sdk/ads/IAdsManager.h"

namespace Ambrix {

class AdsManagerExtension {
public:
    /// ShowFullScreenAd(AppOpen).
    static engine::Task<ShowResult> ShowAppOpenAd(IAdsManager& manager);
    // Same show, with the caller's parameters passed along to the manager; the three other formats
    // pair their overloads in the same way.
    static engine::Task<ShowResult> ShowAppOpenAd(IAdsManager& manager, const ParameterMap& extraParams);
    /// ShowFullScreenAd(Interstitial).
    static engine::Task<ShowResult> ShowInterstitialAd(IAdsManager& manager);
    static engine::Task<ShowResult> ShowInterstitialAd(IAdsManager& manager, const ParameterMap& extraParams);
    /// ShowFullScreenAd(RewardedInterstitial).
    static engine::Task<ShowResult> ShowRewardedInterstitialAd(IAdsManager& manager);
    static engine::Task<ShowResult> ShowRewardedInterstitialAd(IAdsManager& manager, const ParameterMap& extraParams);
    /// ShowFullScreenAd(Rewarded).
    static engine::Task<ShowResult> ShowRewardedAd(IAdsManager& manager);
    static engine::Task<ShowResult> ShowRewardedAd(IAdsManager& manager, const ParameterMap& extraParams);
};

}  // namespace Ambrix
