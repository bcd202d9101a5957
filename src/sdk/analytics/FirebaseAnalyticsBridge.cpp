/*
 * Sends analytics events to Firebase, choosing each conversion by the runtime type of the value.
 * The constructor fills two lookup tables; LogEvent uses one for a lone parameter and the other
 * for several. Start-up is a coroutine that awaits the Firebase start, then the tracking
 * permission and, if that is given, the advertising identifier. Screen views and ad revenue skip
 * the tables because their parameter types are fixed in the code.
 */
#include "sdk/analytics/FirebaseAnalyticsBridge.h"

#include "engine/app/Log.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "sdk/analytics/AdFormatLabel.h"
#include "sdk/analytics/FirebaseInitializer.h"
#include "sdk/analytics/UnsupportedParameterError.h"

#include <cassert>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ambrix::Internal {

namespace fb = engine::standin::firebase;

namespace {

// Names the backend in the error thrown for an unsupported parameter type.
constexpr const char* kBackend = "Firebase";

// Networks other than the two named share one label; AdMob does not get here, since LogAdRevenue
// returns first.
std::string AdPlatformOf(AdNetwork network) {
    if (network == AdNetwork::AppLovin) return "AppLovin";
    if (network == AdNetwork::IronSource) return "IronSource";
    return "Others";
}

}  // namespace

// The lambda postpones the shared Firebase start until Initialize runs, so constructing a bridge
// starts nothing.
FirebaseAnalyticsBridge::FirebaseAnalyticsBridge()
    : FirebaseAnalyticsBridge([] { return FirebaseInitializer::Initialize(); }, TrackingServices::Default()) {}

// Both tables are filled once here and not changed afterwards, so the pointers LogEvent gets from
// them hold for the whole call.
FirebaseAnalyticsBridge::FirebaseAnalyticsBridge(StartFunction start, TrackingServices tracking)
    : m_parsers(Parsers()), m_loggers(Loggers()), m_start(std::move(start)), m_tracking(std::move(tracking)) {
    assert(m_start && m_tracking.RequestTrackingAuthorization && m_tracking.GetAdvertisingId &&
           "FirebaseAnalyticsBridge needs its start and tracking functions");
}

// Widens each value to what a parameter is given: true becomes the integer 1, a 32-bit integer
// becomes 64-bit and a float becomes a double. The key types must match those in Loggers, or a
// value could be accepted alone but refused among others.
TypeTable<FirebaseAnalyticsBridge::Parser> FirebaseAnalyticsBridge::Parsers() {
    using Param = fb::Parameter;
    return {
        {typeid(bool), [](const std::string& k, const AnyValue& v) { return Param(k, std::int64_t(v.Get<bool>() ? 1 : 0)); }},
        {typeid(std::int32_t), [](const std::string& k, const AnyValue& v) { return Param(k, std::int64_t(v.Get<std::int32_t>())); }},
        {typeid(std::int64_t), [](const std::string& k, const AnyValue& v) { return Param(k, v.Get<std::int64_t>()); }},
        {typeid(float), [](const std::string& k, const AnyValue& v) { return Param(k, double(v.Get<float>())); }},
        {typeid(double), [](const std::string& k, const AnyValue& v) { return Param(k, v.Get<double>()); }},
        {typeid(std::string), [](const std::string& k, const AnyValue& v) { return Param(k, v.Get<std::string>()); }},
    };
}

// Each entry selects a LogEvent overload through the static type of its last argument, hence the
// explicit conversions. A bool goes out as a 32-bit 1 or 0 here, where Parsers uses 64 bits.
TypeTable<FirebaseAnalyticsBridge::Logger> FirebaseAnalyticsBridge::Loggers() {
    return {
        {typeid(bool), [](const std::string& n, const std::string& k, const AnyValue& v) {
             fb::FirebaseAnalytics::LogEvent(n, k, std::int32_t(v.Get<bool>() ? 1 : 0));
         }},
        {typeid(std::int32_t), [](const std::string& n, const std::string& k, const AnyValue& v) {
             fb::FirebaseAnalytics::LogEvent(n, k, v.Get<std::int32_t>());
         }},
        {typeid(std::int64_t), [](const std::string& n, const std::string& k, const AnyValue& v) {
             fb::FirebaseAnalytics::LogEvent(n, k, v.Get<std::int64_t>());
         }},
        {typeid(float), [](const std::string& n, const std::string& k, const AnyValue& v) {
             fb::FirebaseAnalytics::LogEvent(n, k, double(v.Get<float>()));
         }},
        {typeid(double), [](const std::string& n, const std::string& k, const AnyValue& v) {
             fb::FirebaseAnalytics::LogEvent(n, k, v.Get<double>());
         }},
        {typeid(std::string), [](const std::string& n, const std::string& k, const AnyValue& v) {
             fb::FirebaseAnalytics::LogEvent(n, k, v.Get<std::string>());
         }},
    };
}

// An exception from the start or from the authorisation request is not caught here; only the
// identifier step has a handler.
engine::Task<bool> FirebaseAnalyticsBridge::Initialize() {
    // Copied into the frame: the bridge may be gone by the time an await resumes.
    StartFunction start = m_start;
    TrackingServices tracking = m_tracking;
    // Held until the end and returned as it is: refused tracking does not turn an available
    // backend into a failed one.
    const bool available = co_await start();
    const bool authorized = co_await tracking.RequestTrackingAuthorization();
    if (authorized) {
        fb::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
        // The identifier only names the user: without it (a native side that never answers,
        // or fails) the backend starts all the same.
        std::string advertisingId;
        try {
            advertisingId = co_await tracking.GetAdvertisingId();
        } catch (const std::exception& e) {
            engine::Log::Warning("[Ambrix] No advertising id for analytics: {}", e.what());
        }
        // The text is still empty after a caught failure, so that case and an empty answer both
        // skip the user id.
        if (!advertisingId.empty()) fb::FirebaseAnalytics::SetUserId(advertisingId);
    }
    co_return available;
}

void FirebaseAnalyticsBridge::LogScreen(const std::optional<std::string>& name) {
    if (name) {
        // An empty name is still sent as a parameter; only an absent one drops it.
        fb::FirebaseAnalytics::LogEvent("screen_view", "screen_name", *name);
    } else {
        fb::FirebaseAnalytics::LogEvent("screen_view");
    }
}

void FirebaseAnalyticsBridge::LogEvent(const std::string& name, const ParameterMap& parameters) {
    if (parameters.empty()) {
        fb::FirebaseAnalytics::LogEvent(name);
        return;
    }
    if (parameters.size() == 1) {
        const auto& [key, value] = *parameters.begin();
        const Logger* logger = m_loggers.Find(value.TypeInfo());
        // The lookup goes by the stored value's type, and a type outside the table throws before
        // anything reaches Firebase.
        if (!logger) throw UnsupportedParameterError(kBackend, name, key, value.TypeName());
        (*logger)(name, key, value);
        return;
    }
    // Every value is converted before anything is sent: a refused one sends nothing.
    std::vector<fb::Parameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        const Parser* parser = m_parsers.Find(value.TypeInfo());
        if (!parser) throw UnsupportedParameterError(kBackend, name, key, value.TypeName());
        converted.push_back((*parser)(key, value));
    }
    fb::FirebaseAnalytics::LogEvent(name, converted);
}

void FirebaseAnalyticsBridge::LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                                           double revenue, const std::string& currencyCode, AdFormat format,
                                           const std::string& adUnit, const ParameterMap&) {
    if (mediationNetwork == AdNetwork::AdMob) return;  // the ads SDK reports AdMob's own revenue
    // Blank names, or revenue of zero or less, make the event incomplete; it is still sent with
    // the same six parameters, under the error name. With both names filled, revenue 0.01 gives
    // "ad_impression" and revenue 0 gives "ad_impression_error".
    const bool complete = !IsBlank(monetizationNetwork) && !IsBlank(adUnit) && revenue > 0;
    fb::FirebaseAnalytics::LogEvent(complete ? "ad_impression" : "ad_impression_error",
                                    std::vector<fb::Parameter>{
                                        {"ad_platform", AdPlatformOf(mediationNetwork)},
                                        {"ad_source", monetizationNetwork},
                                        {"ad_unit", adUnit},
                                        {"ad_format", AdFormatLabel(format)},
                                        {"value", revenue},
                                        {"currency", currencyCode},
                                    });
}

}  // namespace Ambrix::Internal
