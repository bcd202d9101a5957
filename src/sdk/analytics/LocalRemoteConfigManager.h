#pragma once
// Builds a remote config manager that serves the in-app defaults on both sides.

#include "sdk/analytics/BaseRemoteConfigManager.h"
#include "sdk/analytics/ParameterMap.h"

#include <memory>

namespace Ambrix {

class LocalRemoteConfigManager {
public:
    class Builder {
    public:
        /// The in-app defaults; empty when not set.
        ParameterMap Defaults;

        /// A manager whose remote and fallback bridges are one LocalRemoteConfigBridge over Defaults.
        std::unique_ptr<BaseRemoteConfigManager> Build() const;
    };
};

}  // namespace Ambrix
