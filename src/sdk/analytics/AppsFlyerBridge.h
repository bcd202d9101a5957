#pragma once
// The AppsFlyer attribution backend: events with text values and advertising revenue. Values
// become text through one table keyed by the value's type (bool "1"/"0", integers in decimal,
// floats as culture-independent numbers with a point, text as is); any other value is refused
// with an UnsupportedParameterError and the event is not sent. The developer key is handed to
// the SDK and never logged.

#include "sdk/analytics/IAnalyticsBridge.h"
#include "sdk/analytics/TrackingServices.h"
#include "sdk/analytics/TypeTable.h"

#include <functional>
#include <string>

namespace Ambrix::Internal {

class AppsFlyerBridge : public IAnalyticsBridge {
public:
    /// The account values and the SDK's debug flag; tracking through Platform.
    AppsFlyerBridge(std::string devKey, std::string appId, bool isDebug);
    /// The same with other tracking answers (tests).
    AppsFlyerBridge(std::string devKey, std::string appId, bool isDebug, TrackingServices tracking);

    /// Sets the debug flag, initialises the SDK (no listener), awaits the tracking
    /// authorisation, starts the SDK, answers true.
    engine::Task<bool> Initialize() override;
    /// Nothing.
    void LogScreen(const std::optional<std::string>&) override {}
    /// Sends the event with its values as text, in map order.
    void LogEvent(const std::string& name, const ParameterMap& parameters) override;
    /// Nothing.
    void PushGameLevel(std::int32_t, const std::string&) override {}
    /// Nothing.
    void PopGameLevel(bool) override {}
    /// Sends a revenue record with "ad_type", "ad_unit" and the extra parameters it can convert
    /// (never replacing those two); nothing when incomplete. An SDK error is logged as a warning.
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                      const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                      const ParameterMap& extraParameters) override;
    /// Nothing.
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {}
    /// Nothing.
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {}

    /// The app id given at construction.
    const std::string& AppId() const { return m_appId; }
    /// The debug flag given at construction.
    bool IsDebug() const { return m_isDebug; }

private:
    using ValueParser = std::function<std::string(const AnyValue& value)>;

    static TypeTable<ValueParser> ValueParsers();

    std::string m_devKey;
    std::string m_appId;
    bool m_isDebug;
    TypeTable<ValueParser> m_valueParsers;
    TrackingServices m_tracking;
};

}  // namespace Ambrix::Internal
