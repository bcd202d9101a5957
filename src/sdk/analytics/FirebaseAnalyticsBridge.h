#pragma once
// The Firebase Analytics backend: events with typed parameters, screen views, and advertising
// revenue as "ad_impression" events. Parameter values are converted by two tables keyed by the
// value's type (bool, int32, int64, float, double, text): one making a typed parameter of an
// event with several, one choosing the SDK's single-parameter call for an event with one. Any
// other value is refused with an UnsupportedParameterError and the event is not sent.

#include "sdk/analytics/IAnalyticsBridge.h"
#include "sdk/analytics/TrackingServices.h"
#include "sdk/analytics/TypeTable.h"

#include "platform/firebase/Parameter.h"

#include <functional>

namespace Ambrix::Internal {

class FirebaseAnalyticsBridge : public IAnalyticsBridge {
public:
    /// What the bridge awaits first: the shared Firebase start by default.
    using StartFunction = std::function<engine::Task<bool>()>;

    /// Over the shared Firebase start, with tracking through Platform.
    FirebaseAnalyticsBridge();
    /// Over another start and other tracking answers (tests); none may be empty.
    FirebaseAnalyticsBridge(StartFunction start, TrackingServices tracking);

    /// Awaits the Firebase start, then the tracking authorisation; when authorised, switches
    /// collection on and sets a non-empty advertising identifier as user id. Answers what the
    /// Firebase start answered.
    engine::Task<bool> Initialize() override;
    /// "screen_view", with "screen_name" when there is a name.
    void LogScreen(const std::optional<std::string>& name) override;
    /// No parameters, one (through the single-parameter call of its type) or an array.
    void LogEvent(const std::string& name, const ParameterMap& parameters) override;
    /// Nothing.
    void PushGameLevel(std::int32_t, const std::string&) override {}
    /// Nothing.
    void PopGameLevel(bool) override {}
    /// "ad_impression" (or "ad_impression_error" when incomplete) with six parameters; nothing
    /// for revenue mediated by AdMob. `extraParameters` is not used.
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                      const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                      const ParameterMap& extraParameters) override;
    /// Nothing.
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {}
    /// Nothing.
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {}

private:
    using Parser = std::function<engine::standin::firebase::Parameter(const std::string& key, const AnyValue& value)>;
    using Logger = std::function<void(const std::string& name, const std::string& key, const AnyValue& value)>;

    static TypeTable<Parser> Parsers();
    static TypeTable<Logger> Loggers();

    TypeTable<Parser> m_parsers;
    TypeTable<Logger> m_loggers;
    StartFunction m_start;
    TrackingServices m_tracking;
};

}  // namespace Ambrix::Internal
