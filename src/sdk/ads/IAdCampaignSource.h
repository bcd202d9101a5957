#pragma once
// Whatever delivers attribution records: it tells its observers when one arrives.

#include "sdk/IObserverManager.h"
#include "sdk/ads/AdCampaignObserver.h"

namespace Ambrix::AdCampaigns {

class IAdCampaignSource : public IObserverManager<AdCampaignObserver> {
public:
    /// Stops delivering records.
    virtual void Dispose() = 0;
};

}  // namespace Ambrix::AdCampaigns
