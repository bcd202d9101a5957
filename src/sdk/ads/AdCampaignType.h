#pragma once
// How the install was brought in: by no recognisable campaign, by a campaign, or by one of the
// campaigns the remote configuration lists as in-app-purchase campaigns. Stored and reported as
// a one-letter code.

#include <string>
#include <string_view>

namespace Ambrix::AdCampaigns {

enum class AdCampaignType : int { Unknown = 0, None = 1, General = 2, Iap = 3 };

class AdCampaignTypeCode {
public:
    /// "u", "n", "g" or "i"; std::out_of_range naming "type" for a value outside 0 to 3.
    static std::string ToCode(AdCampaignType type);
    /// "i" Iap, "g" General, "n" None; any other text (also "u" and "") Unknown.
    static AdCampaignType FromCode(std::string_view code);
};

}  // namespace Ambrix::AdCampaigns
