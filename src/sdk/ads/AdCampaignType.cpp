/*
 * Maps campaign types to one-letter codes and back. A new type needs an entry in both directions,
 * or its code reads back as Unknown.
 */
#include "sdk/ads/AdCampaignType.h"

#include <stdexcept>

namespace Ambrix::AdCampaigns {

std::string AdCampaignTypeCode::ToCode(AdCampaignType type) {
    switch (type) {
        case AdCampaignType::Unknown: return "u";
        case AdCampaignType::None: return "n";
        case AdCampaignType::General: return "g";
        case AdCampaignType::Iap: return "i";
    }
    // Reached only by a value cast from outside the enumerators.
    throw std::out_of_range("type");
}

AdCampaignType AdCampaignTypeCode::FromCode(std::string_view code) {
    if (code == "i") return AdCampaignType::Iap;
    if (code == "g") return AdCampaignType::General;
    if (code == "n") return AdCampaignType::None;
    return AdCampaignType::Unknown;
}

}  // namespace Ambrix::AdCampaigns
