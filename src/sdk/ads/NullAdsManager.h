#pragma once
// The ads manager of a build without an ad network: a BaseAdsManager over a NullAdsBridge, with
// no banner callback and no show reports. Every show answers (NotConfigured, "No ads").

#include "sdk/ads/BaseAdsManager.h"

namespace Ambrix {

class NullAdsManager : public BaseAdsManager {
public:
    NullAdsManager(std::shared_ptr<IAnalyticsManager> analyticsManager, std::shared_ptr<IAudioManager> audioManager);
};

}  // namespace Ambrix
