#pragma once
// The attribution record of an install: which media source and campaign brought the player.
// The attribution listener makes it from the attribution SDK's conversion data; the ad campaign
// manager classifies the install by it.

#include <string>

namespace Ambrix::AdCampaigns {

struct AdCampaignData {
    std::string MediaSource;  ///< "media_source"
    std::string Campaign;     ///< "campaign"
    std::string CampaignId;   ///< "campaign_id"
    bool IsFirstLaunch = false;  ///< "is_first_launch"
    std::string AfStatus;     ///< "af_status"

    /// Reads a record from JSON text. A member that is missing or null keeps its initial value;
    /// numbers are taken as their text and "true"/"false" texts as flags. Throws
    /// std::invalid_argument, with the parse position, for text that is not a JSON object or
    /// a member of a kind it cannot take.
    static AdCampaignData FromJson(const std::string& text);

    bool operator==(const AdCampaignData&) const = default;
};

}  // namespace Ambrix::AdCampaigns
