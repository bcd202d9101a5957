#pragma once
// Builds the ad campaign manager from its four required services.

#include "sdk/IDataManager.h"
#include "sdk/ads/IAdCampaignManager.h"
#include "sdk/ads/IAdCampaignSource.h"
#include "sdk/analytics/IAnalyticsManager.h"
#include "sdk/analytics/IRemoteConfigManager.h"

#include <memory>

namespace Ambrix::AdCampaigns {

class AdCampaignManager {
public:
    class Builder {
    public:
        /// Delivers the attribution records.
        Builder& SetCampaignSource(std::shared_ptr<IAdCampaignSource> source) {
            _campaignSource = std::move(source);
            return *this;
        }
        /// Holds the "campaign_iap" list.
        Builder& SetRemoteConfig(std::shared_ptr<IRemoteConfigManager> remoteConfig) {
            _remoteConfig = std::move(remoteConfig);
            return *this;
        }
        /// Receives "conv_ad_campaign".
        Builder& SetAnalytics(std::shared_ptr<IAnalyticsManager> analytics) {
            _analytics = std::move(analytics);
            return *this;
        }
        /// Keeps the classification across runs.
        Builder& SetDataManager(std::shared_ptr<IDataManager> dataManager) {
            _dataManager = std::move(dataManager);
            return *this;
        }

        /// A new DefaultAdCampaignManager; std::invalid_argument naming the first setting missing.
        /// Construction reads the stored classification (a damaged stored text throws
        /// FormatException).
        std::shared_ptr<IAdCampaignManager> Build() const;

    private:
        std::shared_ptr<IAdCampaignSource> _campaignSource;
        std::shared_ptr<IRemoteConfigManager> _remoteConfig;
        std::shared_ptr<IAnalyticsManager> _analytics;
        std::shared_ptr<IDataManager> _dataManager;
    };
};

}  // namespace Ambrix::AdCampaigns
