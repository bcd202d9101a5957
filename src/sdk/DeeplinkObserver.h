#pragma once
// The observer record of a deep-link listener.

#include "sdk/DeeplinkInfo.h"

#include <functional>

namespace Ambrix {

struct DeeplinkObserver {
    /// Optional: called with every URL handled.
    std::function<void(const DeeplinkInfo& info)> OnDeeplinkActivated;
};

}  // namespace Ambrix
