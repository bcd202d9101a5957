#pragma once
// The observer record of the ads manager: told when a full-screen unit has loaded or failed to.

#include "sdk/analytics/AdFormat.h"

#include <functional>

namespace Ambrix {

struct AdsManagerObserver {
    std::function<void(AdFormat format, bool loaded)> OnAdLoad;
};

}  // namespace Ambrix
