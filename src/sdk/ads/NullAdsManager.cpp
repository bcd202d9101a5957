/*
 * Sets up the base manager over a freshly made NullAdsBridge, moving both service pointers on and
 * adding no behaviour.
 */
#include "sdk/ads/NullAdsManager.h"

#include "sdk/ads/NullAdsBridge.h"

namespace Ambrix {

NullAdsManager::NullAdsManager(std::shared_ptr<IAnalyticsManager> analyticsManager,
                               std::shared_ptr<IAudioManager> audioManager)
    : BaseAdsManager(std::make_unique<NullAdsBridge>(), nullptr, std::move(analyticsManager), std::move(audioManager),
                     false) {}

}  // namespace Ambrix
