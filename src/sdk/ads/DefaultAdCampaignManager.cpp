#include "sdk/ads/DefaultAdCampaignManager.h"

#include "sdk/Encryption.h"
#include "sdk/Optional.h"
#include "sdk/analytics/FastLog.h"

#include <exception>

namespace Ambrix::AdCampaigns::Internal {

namespace {

std::string RemoveAll(std::string text, std::string_view part) {
    // An empty part would match at the same place forever and the loop would never end.
    if (part.empty()) return text;
    // The search resumes at the cut and does not look back, so removing "ab" from "xabyab" gives
    // "xy", but a match formed across a cut stays.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

std::string Tagged(std::string_view line) { return std::string(DefaultAdCampaignManager::KTag) + " " + std::string(line); }

}  // namespace

DefaultAdCampaignManager::DefaultAdCampaignManager(std::shared_ptr<IAdCampaignSource> campaignSource,
                                                   std::shared_ptr<IRemoteConfigManager> remoteConfig,
                                                   std::shared_ptr<IAnalyticsManager> analytics,
                                                   std::shared_ptr<IDataManager> dataManager)
    : _campaignSource(std::move(campaignSource)),
      _remoteConfig(std::move(remoteConfig)),
      _analytics(std::move(analytics)),
      _dataManager(std::move(dataManager)),
      _kDataKeyCampaignType(Security::Encryption::Obfuscate("campaign")),
      _kDataKeyCampaignName(Security::Encryption::Obfuscate("campaign_name")) {
    _campaignType = LoadType();
    switch (_campaignType) {
        case AdCampaignType::None: return;  // final
        case AdCampaignType::General:
        case AdCampaignType::Iap: Recheck(); return;
        case AdCampaignType::Unknown: break;
    }
    // The handle exists only on the Unknown path, which is why Dispose tests it first.
    _handle.emplace();
    AdCampaignObserver observer;
    // The weak flag makes a record that arrives after destruction do nothing, as the destructor
    // itself does not remove the observer.
    observer.OnAdCampaignDataReceived = [this, alive = std::weak_ptr<bool>(_alive)](const AdCampaignData& data) {
        if (auto token = alive.lock(); token && *token) OnRecord(data);
    };
    _handle->AddObserver(_campaignSource, std::move(observer));
}

DefaultAdCampaignManager::~DefaultAdCampaignManager() { *_alive = false; }

void DefaultAdCampaignManager::Dispose() {
    _campaignSource->Dispose();
    if (_handle) _handle->Dispose();
}

// Length is counted in UTF-16 units while walking UTF-8 bytes. Continuation bytes add nothing, so
// a two-byte letter counts 1 and a four-byte character counts 2. Empty names and names of ASCII
// white space alone are refused whatever their length.
bool DefaultAdCampaignManager::IsValidCampaignName(std::string_view name) {
    bool blank = true;
    std::size_t units = 0;
    for (unsigned char c : name) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') blank = false;
        if ((c & 0xC0) != 0x80) ++units;  // a character starts here
        if ((c & 0xF8) == 0xF0) ++units;  // outside the basic plane: two UTF-16 units
    }
    return !blank && units >= kMinCampaignNameLength;
}

AdCampaignType DefaultAdCampaignManager::LoadType() {
    std::string stored = _dataManager->Get<std::string>(_kDataKeyCampaignType, "");
    std::string code = RemoveAll(Security::Encryption::DeObfuscate(stored), KSaltCampaignType);
    FastLog::Info(Tagged("lcamp " + code + "s"));
    return AdCampaignTypeCode::FromCode(code);
}

std::string DefaultAdCampaignManager::LoadName() {
    std::string stored = _dataManager->Get<std::string>(_kDataKeyCampaignName, "");
    std::string name = RemoveAll(Security::Encryption::DeObfuscate(stored), KSaltCampaignName);
    // Unlike the type's log line, this one leaves the name out.
    FastLog::Info(Tagged("lcamp #2"));
    return name;
}

// The remote list may have changed since the last launch, so the saved name is classified again.
// An unchanged type writes and logs nothing, and an unusable saved name leaves the type as it was.
void DefaultAdCampaignManager::Recheck() {
    std::string name = LoadName();
    if (!IsValidCampaignName(name)) return;
    AdCampaignType type = IsInRemoteList(name) ? AdCampaignType::Iap : AdCampaignType::General;
    if (type == _campaignType) return;
    SaveType(type);
    _analytics->LogEvent(KAnalyticsKey, ParameterMap{{"campaign_name", name},
                                                     {"campaign_type", AdCampaignTypeCode::ToCode(type)},
                                                     {"is_first_launch", false}});
}

void DefaultAdCampaignManager::OnRecord(const AdCampaignData& data) {
    if (!IsValidCampaignName(data.Campaign)) {
        // Saving None makes the decision last: the next launch that reads it back neither
        // subscribes nor rechecks. No event is logged.
        SaveType(AdCampaignType::None);
        return;
    }
    // A standard exception from classifying, saving or reporting is logged here and does not
    // travel back into the source that delivered the record.
    try {
        AdCampaignType type = IsInRemoteList(data.Campaign) ? AdCampaignType::Iap : AdCampaignType::General;
        SaveType(type);
        // The name is stored for Recheck, which has no campaign record to take it from on later
        // launches.
        SaveName(data.Campaign);
        _analytics->LogEvent(KAnalyticsKey, ParameterMap{{"campaign_name", data.Campaign},
                                                         {"campaign_id", data.CampaignId},
                                                         {"campaign_type", AdCampaignTypeCode::ToCode(type)},
                                                         {"media_source", data.MediaSource},
                                                         {"is_first_launch", data.IsFirstLaunch}});
    } catch (const std::exception& error) {
        FastLog::Error(Tagged(std::string("Error: ") + error.what()));
    }
}

bool DefaultAdCampaignManager::IsInRemoteList(const std::string& name) {
    // Also keeps an empty name away from the search below, where it would match any list.
    if (!IsValidCampaignName(name)) return false;
    std::string listed = Optional::Get([this] { return _remoteConfig->GetString(KCampaignRemoteKey); }, std::string());
    // This is a plain substring search, so a valid name that is just a stretch of a listed one
    // matches too, as "summer" would in "summer_sale". With an empty list nothing matches and the
    // campaign counts as General.
    return listed.find(name) != std::string::npos;
}

// Updates the type in memory and in storage together, so Recheck compares against the value last
// saved.
void DefaultAdCampaignManager::SaveType(AdCampaignType type) {
    _campaignType = type;
    std::string code = AdCampaignTypeCode::ToCode(type);
    _dataManager->Set(_kDataKeyCampaignType, Security::Encryption::Obfuscate(code + KSaltCampaignType));
    FastLog::Info(Tagged("scamp " + code + "s"));
}

void DefaultAdCampaignManager::SaveName(const std::string& name) {
    _dataManager->Set(_kDataKeyCampaignName, Security::Encryption::Obfuscate(name + KSaltCampaignName));
    FastLog::Info(Tagged("scamp #2"));
}

}  // namespace Ambrix::AdCampaigns::Internal
