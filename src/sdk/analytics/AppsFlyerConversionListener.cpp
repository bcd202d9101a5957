/*
 * Logs what the attribution SDK delivers and keeps the first conversion data that parses as a
 * campaign record. Conversion data is written to the SDK log in full, cut up by Pieces, before the
 * stored record is looked at; only while none is stored does parsing follow, and then the
 * callback. A failed parse leaves the field empty and the callback uncalled.
 */
#include "sdk/analytics/AppsFlyerConversionListener.h"

#include "platform/appsflyer/AppsFlyer.h"
#include "sdk/analytics/FastLog.h"

#include <fmt/format.h>

#include <exception>

namespace Ambrix {
namespace {

namespace af = engine::standin::appsflyer;

// Bytes and UTF-16 units of the UTF-8 character starting at `text[i]` (a stray byte: 1 and 1).
std::pair<std::size_t, std::size_t> CharacterAt(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Bytes that cannot start a UTF-8 character, 0x80 to 0xC1 and above 0xF4, fall through to
    // length 1, so the scan always moves forward.
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    if (i + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            length = 1;
            break;
        }
    }
    // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16, hence 2 units.
    return {length, length == 4 ? 2 : 1};
}

}  // namespace

std::vector<std::string> AppsFlyerConversionListener::Pieces(const std::string& text, std::size_t units) {
    std::vector<std::string> pieces;
    std::size_t start = 0, used = 0, i = 0;
    while (i < text.size()) {
        auto [bytes, charUnits] = CharacterAt(text, i);
        // Cuts before a character that would overflow the piece. With units 200, 199 ASCII letters
        // and then a four-byte emoji give 199 + 2 = 201, so the emoji opens the next piece.
        if (used + charUnits > units) {
            pieces.push_back(text.substr(start, i - start));
            start = i;
            used = 0;
        }
        used += charUnits;
        i += bytes;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

AppsFlyerConversionListener::~AppsFlyerConversionListener() { af::AppsFlyer::RemoveConversionListener(this); }

void AppsFlyerConversionListener::onConversionDataSuccess(const std::string& conversionData) {
    const std::string tag = std::string(LogTag) + " onConversionDataSuccess";
    for (const std::string& piece : Pieces(conversionData, LogPieceUnits)) af::AppsFlyer::AFLog(tag, piece);
    if (_adCampaignData) return;
    try {
        _adCampaignData = AdCampaigns::AdCampaignData::FromJson(conversionData);
    } catch (const std::exception& e) {
        // Left unset, so a later delivery is parsed again.
        FastLog::Error(std::string(LogTag) + " onConversionDataSuccess error: " + e.what());
        return;
    }
    const AdCampaigns::AdCampaignData& data = *_adCampaignData;
    FastLog::Info(fmt::format("{} CampaignInfo: {} {} {} {} {}", LogTag, data.MediaSource, data.Campaign, data.CampaignId,
                              data.IsFirstLaunch ? "True" : "False", data.AfStatus));
    // The record is stored before the callback runs, so CampaignData() already returns it from
    // inside the callback.
    if (OnAdCampaignDataCallback) OnAdCampaignDataCallback(data);
}

void AppsFlyerConversionListener::onConversionDataFail(const std::string& error) {
    af::AppsFlyer::AFLog(std::string(LogTag) + " onConversionDataFail", error);
}

void AppsFlyerConversionListener::onAppOpenAttribution(const std::string& attributionData) {
    af::AppsFlyer::AFLog(std::string(LogTag) + " onAppOpenAttribution", attributionData);
}

void AppsFlyerConversionListener::onAppOpenAttributionFailure(const std::string& error) {
    af::AppsFlyer::AFLog(std::string(LogTag) + " onAppOpenAttributionFailure", error);
}

}  // namespace Ambrix
