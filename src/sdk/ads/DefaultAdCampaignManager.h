#pragma once
// Classifies the install by the campaign that brought it, once, from the attribution record,
// and keeps the classification (and the campaign's name) obfuscated in the key-value store:
//
// - nothing stored: wait for a record; a record without a valid campaign name (blank, or under
//   30 characters) classifies None for good, one with a valid name General, or Iap when the
//   remote "campaign_iap" text contains the name;
// - General or Iap stored: re-check the stored name against the remote text at every start;
// - None stored: nothing more happens.
// Every new classification is reported as "conv_ad_campaign".

#include "sdk/IDataManager.h"
#include "sdk/ObserverHandle.h"
#include "sdk/ads/IAdCampaignManager.h"
#include "sdk/ads/IAdCampaignSource.h"
#include "sdk/analytics/IAnalyticsManager.h"
#include "sdk/analytics/IRemoteConfigManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ambrix::AdCampaigns::Internal {

class DefaultAdCampaignManager final : public IAdCampaignManager {
public:
    static constexpr const char* KTag = "[Ambrix][AdCampaign]";
    static constexpr const char* KCampaignRemoteKey = "campaign_iap";
    static constexpr const char* KAnalyticsKey = "conv_ad_campaign";
    /// Appended to the stored type code and to the stored campaign name before obfuscation.
    static constexpr const char* KSaltCampaignType = "q7#x";
    static constexpr const char* KSaltCampaignName = "~r3efSh0t!";
    /// Shortest campaign name that counts.
    static constexpr std::size_t kMinCampaignNameLength = 30;

    /// Reads the stored classification and acts on it (see the top of this file). A stored
    /// text that is not hexadecimal throws FormatException.
    DefaultAdCampaignManager(std::shared_ptr<IAdCampaignSource> campaignSource,
                             std::shared_ptr<IRemoteConfigManager> remoteConfig,
                             std::shared_ptr<IAnalyticsManager> analytics, std::shared_ptr<IDataManager> dataManager);
    ~DefaultAdCampaignManager() override;

    AdCampaignType CampaignType() const override { return _campaignType; }
    void Dispose() override;

    /// Not blank and at least 30 characters (UTF-16 units).
    static bool IsValidCampaignName(std::string_view name);
    /// True while waiting for a record (tests).
    bool IsWaitingForRecord() const { return _handle.has_value(); }

private:
    AdCampaignType LoadType();
    std::string LoadName();
    void Recheck();
    void OnRecord(const AdCampaignData& data);
    bool IsInRemoteList(const std::string& name);
    void SaveType(AdCampaignType type);
    void SaveName(const std::string& name);

    std::shared_ptr<IAdCampaignSource> _campaignSource;
    std::shared_ptr<IRemoteConfigManager> _remoteConfig;
    std::shared_ptr<IAnalyticsManager> _analytics;
    std::shared_ptr<IDataManager> _dataManager;
    std::optional<ObserverHandle> _handle;
    AdCampaignType _campaignType = AdCampaignType::Unknown;
    std::string _kDataKeyCampaignType;
    std::string _kDataKeyCampaignName;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Ambrix::AdCampaigns::Internal
