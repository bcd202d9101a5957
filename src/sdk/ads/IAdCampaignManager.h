#pragma once
// The install's campaign classification, made once from the attribution record and kept
// across runs.

#include "sdk/ads/AdCampaignType.h"

namespace Ambrix::AdCampaigns {

class IAdCampaignManager {
public:
    virtual ~IAdCampaignManager() = default;
    /// The current classification (Unknown until a record has been handled).
    virtual AdCampaignType CampaignType() const = 0;
    /// Disposes the campaign source and stops waiting for records.
    virtual void Dispose() = 0;
};

}  // namespace Ambrix::AdCampaigns
