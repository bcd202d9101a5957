#pragma once
// A scene component that takes the attribution SDK's callbacks. It logs every delivery and turns
// the first conversion data that parses into a campaign record, kept for the life of the
// component and handed to OnAdCampaignDataCallback. Nothing in the game creates one: a build
// that wants conversion data adds it and gives it to the SDK at initialisation.

#include "engine/core/Component.h"
#include "platform/appsflyer/IAppsFlyerConversionData.h"
#include "sdk/analytics/AdCampaignData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ambrix {

class AppsFlyerConversionListener : public engine::Component,
                                    public engine::standin::appsflyer::IAppsFlyerConversionData {
public:
    /// The tag of this listener's lines.
    static constexpr const char* LogTag = "[Ambrix][AppsFlyer]";
    /// Longest piece of conversion data per SDK log line, in UTF-16 units.
    static constexpr std::size_t LogPieceUnits = 200;

    /// Unregisters from the attribution SDK if it was given this listener.
    ~AppsFlyerConversionListener() override;

    /// Called with the first campaign record, when set.
    std::function<void(const AdCampaigns::AdCampaignData&)> OnAdCampaignDataCallback;

    /// Logs the data in pieces; parses the first delivery that parses; calls the callback.
    void onConversionDataSuccess(const std::string& conversionData) override;
    /// Logs the error text.
    void onConversionDataFail(const std::string& error) override;
    /// Logs the attribution data.
    void onAppOpenAttribution(const std::string& attributionData) override;
    /// Logs the error text.
    void onAppOpenAttributionFailure(const std::string& error) override;

    /// The campaign record, once one has been received.
    const std::optional<AdCampaigns::AdCampaignData>& CampaignData() const { return _adCampaignData; }

    /// `text` cut into consecutive pieces of at most `units` UTF-16 units (the last one shorter),
    /// never inside a character; one empty piece for empty text.
    static std::vector<std::string> Pieces(const std::string& text, std::size_t units);

private:
    std::optional<AdCampaigns::AdCampaignData> _adCampaignData;
};

}  // namespace Ambrix
