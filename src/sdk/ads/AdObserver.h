#pragma once
// The observer record of one ad unit: optional callbacks for the outcome of each load.

#include <functional>
#include <string>

namespace Ambrix {

struct AdObserver {
    /// A load succeeded.
    std::function<void()> OnLoaded;
    /// A load failed with the network's message.
    std::function<void(const std::string& message)> OnFailedToLoad;
};

}  // namespace Ambrix
