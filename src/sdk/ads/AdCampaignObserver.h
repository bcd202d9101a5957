#pragma once
// The observer record of an attribution source: told when an attribution record arrives.

#include "sdk/analytics/AdCampaignData.h"

#include <functional>

namespace Ambrix::AdCampaigns {

struct AdCampaignObserver {
    std::function<void(const AdCampaignData& data)> OnAdCampaignDataReceived;
};

}  // namespace Ambrix::AdCampaigns
