/*
 * Checks that the four services are set, in a fixed order, and creates the manager from them. The
 * pointers are copied rather than moved, so the builder stays usable and a second Build gives a
 * separate manager sharing the same services.
 */
#include "sdk/ads/AdCampaignManager.h"

#include "sdk/ads/DefaultAdCampaignManager.h"

#include <stdexcept>

namespace Ambrix::AdCampaigns {

std::shared_ptr<IAdCampaignManager> AdCampaignManager::Builder::Build() const {
    if (!_campaignSource) throw std::invalid_argument("AdCampaignManager.Builder: CampaignSource is required");
    if (!_remoteConfig) throw std::invalid_argument("AdCampaignManager.Builder: RemoteConfig is required");
    if (!_analytics) throw std::invalid_argument("AdCampaignManager.Builder: Analytics is required");
    if (!_dataManager) throw std::invalid_argument("AdCampaignManager.Builder: DataManager is required");
    return std::make_shared<Internal::DefaultAdCampaignManager>(_campaignSource, _remoteConfig, _analytics,
                                                                _dataManager);
}

}  // namespace Ambrix::AdCampaigns
