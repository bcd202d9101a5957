#pragma once
// The kinds of advertisement, shared by the ads services and the revenue reports of analytics.

#include <string>

namespace Ambrix {

enum class AdFormat : int {
    Banner = 0,
    Rect = 1,
    AppOpen = 2,
    Interstitial = 3,
    RewardedInterstitial = 4,
    Rewarded = 5,
};

/// The enumerator's name ("AppOpen"); a value outside the enumeration prints as its number.
std::string ToString(AdFormat format);

}  // namespace Ambrix
