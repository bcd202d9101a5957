/*
 * Builds a config manager over a copy of the defaults, so later edits to the builder's map do not
 * reach managers already built.
 */
#include "sdk/analytics/LocalRemoteConfigManager.h"

#include "sdk/analytics/LocalRemoteConfigBridge.h"

namespace Ambrix {

std::unique_ptr<BaseRemoteConfigManager> LocalRemoteConfigManager::Builder::Build() const {
    auto local = std::make_shared<Internal::LocalRemoteConfigBridge>(std::make_shared<const ParameterMap>(Defaults));
    return std::make_unique<BaseRemoteConfigManager>(local, local);
}

}  // namespace Ambrix
