/*
 * Holds two stateless text helpers: one words a format for reports, the other tests for blank
 * text.
 */
#include "sdk/analytics/AdFormatLabel.h"

#include <algorithm>
#include <cctype>

namespace Ambrix::Internal {

std::string AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Rect: return "Rect";
        case AdFormat::AppOpen: return "App Open";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::RewardedInterstitial: return "Rewarded Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
    }
    // A stray value such as 9 becomes "Others" here, where ToString would give "9".
    return "Others";
}

bool IsBlank(const std::string& text) {
    // Taking unsigned char matters: std::isspace is undefined for negative values, which UTF-8
    // bytes become where char is signed.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace Ambrix::Internal
