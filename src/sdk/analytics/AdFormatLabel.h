#pragma once
// The ad-format labels that the revenue reports of the Firebase and AppsFlyer bridges send.

#include "sdk/analytics/AdFormat.h"

#include <string>

namespace Ambrix::Internal {

/// "Banner", "Rect", "App Open", "Interstitial", "Rewarded Interstitial", "Rewarded"; any other
/// value "Others".
std::string AdFormatLabel(AdFormat format);

/// True when `text` is empty or only white space.
bool IsBlank(const std::string& text);

}  // namespace Ambrix::Internal
