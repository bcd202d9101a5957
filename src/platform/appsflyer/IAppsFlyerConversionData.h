#pragma once
// What the attribution SDK calls back with the install's attribution: each callback carries one
// text (JSON for the successes, an error text for the failures).

#include <string>

namespace engine::standin::appsflyer {

class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    /// The install's conversion data arrived (a JSON object as text).
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    /// The conversion data could not be had.
    virtual void onConversionDataFail(const std::string& error) = 0;
    /// The app was opened through an attribution link (a JSON object as text).
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    /// Opening through an attribution link failed.
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace engine::standin::appsflyer
