/*
 * Spells out a format as its enumerator's name, with a numeric fallback.
 */
#include "sdk/analytics/AdFormat.h"

namespace Ambrix {

std::string ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Rect: return "Rect";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
        case AdFormat::Rewarded: return "Rewarded";
    }
    // Reached only by a value cast from outside the enumeration: 9 gives "9".
    return std::to_string(static_cast<int>(format));
}

}  // namespace Ambrix
