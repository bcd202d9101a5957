#pragma once
// Builds the SDK's Firebase-backed remote config manager: Firebase Remote Config as the remote
// side, the in-app defaults as the fallback. (Not the game's configuration manager of the same
// name, which uses one of these.)

#include "sdk/analytics/BaseRemoteConfigManager.h"
#include "sdk/analytics/ParameterMap.h"

#include <memory>

namespace Ambrix {

class FirebaseRemoteConfigManager {
public:
    class Builder {
    public:
        /// The in-app defaults; empty when not set.
        ParameterMap Defaults;
        /// Listen for real-time updates and activate what they bring.
        bool UseRealTime = false;
        /// Kept for builds that run inside an editor; it changes nothing in this program.
        bool EditorUseLocalConfigOnly = true;

        /// A manager over FirebaseRemoteConfigBridge(Defaults, UseRealTime) with a
        /// LocalRemoteConfigBridge(Defaults) as fallback, both over one copy of the defaults.
        std::unique_ptr<BaseRemoteConfigManager> Build() const;
    };
};

}  // namespace Ambrix
