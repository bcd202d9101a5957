/*
 * Hands events and advertising revenue to the AppsFlyer SDK, with the parameter values as text.
 * LogEvent and LogAdRevenue share one table of converters, looked up by the value's runtime type,
 * but treat a missing converter differently: an event is refused as a whole with an exception,
 * while a revenue report only loses that parameter. Initialize has to run first, as it gives the
 * SDK its key and starts it.
 */
#include "sdk/analytics/AppsFlyerBridge.h"

#include "engine/app/Log.h"
#include "platform/appsflyer/AppsFlyer.h"
#include "sdk/analytics/AdFormatLabel.h"
#include "sdk/analytics/UnsupportedParameterError.h"

#include <fmt/format.h>

#include <exception>
#include <algorithm>
#include <utility>

namespace Ambrix::Internal {

namespace af = engine::standin::appsflyer;

namespace {

// Networks without a case of their own are reported as Custom, so their revenue still goes out.
af::MediationNetwork MediationOf(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob: return af::MediationNetwork::GoogleAdMob;
        case AdNetwork::AppLovin: return af::MediationNetwork::ApplovinMax;
        case AdNetwork::IronSource: return af::MediationNetwork::IronSource;
        default: return af::MediationNetwork::Custom;
    }
}

}  // namespace

AppsFlyerBridge::AppsFlyerBridge(std::string devKey, std::string appId, bool isDebug)
    : AppsFlyerBridge(std::move(devKey), std::move(appId), isDebug, TrackingServices::Default()) {}

AppsFlyerBridge::AppsFlyerBridge(std::string devKey, std::string appId, bool isDebug, TrackingServices tracking)
    : m_devKey(std::move(devKey)),
      m_appId(std::move(appId)),
      m_isDebug(isDebug),
      m_valueParsers(ValueParsers()),
      m_tracking(std::move(tracking)) {}

// Each key must be the very type its lambda passes to Get, which throws std::bad_any_cast
// otherwise. An absent value reports typeid(void), which has no row, so it counts as unsupported
// too.
TypeTable<AppsFlyerBridge::ValueParser> AppsFlyerBridge::ValueParsers() {
    // fmt writes the shortest text that reads back to the same value, with a point and never
    // with the locale's separator.
    return {
        {typeid(bool), [](const AnyValue& v) { return std::string(v.Get<bool>() ? "1" : "0"); }},
        {typeid(std::int32_t), [](const AnyValue& v) { return fmt::format("{}", v.Get<std::int32_t>()); }},
        {typeid(std::int64_t), [](const AnyValue& v) { return fmt::format("{}", v.Get<std::int64_t>()); }},
        {typeid(float), [](const AnyValue& v) { return fmt::format("{}", v.Get<float>()); }},
        {typeid(double), [](const AnyValue& v) { return fmt::format("{}", v.Get<double>()); }},
        {typeid(std::string), [](const AnyValue& v) { return v.Get<std::string>(); }},
    };
}

engine::Task<bool> AppsFlyerBridge::Initialize() {
    // Copied into the frame: the bridge may be gone by the time the await resumes.
    TrackingServices tracking = m_tracking;
    af::AppsFlyer::SetIsDebug(m_isDebug);
    af::AppsFlyer::InitSdk(m_devKey, m_appId, nullptr);
    co_await tracking.RequestTrackingAuthorization();  // asked for; the answer changes nothing here
    // No member is read from here on, which is what allows the bridge to be destroyed during the
    // await. Tracking granted or denied, the SDK is started.
    af::AppsFlyer::StartSdk();
    co_return true;
}

void AppsFlyerBridge::LogEvent(const std::string& name, const ParameterMap& parameters) {
    af::EventValues values;
    values.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        const ValueParser* parser = m_valueParsers.Find(value.TypeInfo());
        // Thrown before SendEvent, so one unsupported value keeps back the whole event, including
        // the parameters already converted.
        if (!parser) throw UnsupportedParameterError("AppsFlyer", name, key, value.TypeName());
        values.emplace_back(key, (*parser)(value));
    }
    af::AppsFlyer::SendEvent(name, values);
}

void AppsFlyerBridge::LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                                   const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                                   const ParameterMap& extraParameters) {
    const af::MediationNetwork mediation = MediationOf(mediationNetwork);
    af::EventValues additional{{"ad_type", AdFormatLabel(format)}, {"ad_unit", adUnit}};
    for (const auto& [key, value] : extraParameters) {
        const ValueParser* parser = m_valueParsers.Find(value.TypeInfo());
        if (!parser) {
            engine::Log::Warning("[Ambrix][AppsFlyer] revenue parameter \"{}\" holds an unsupported value ({}); skipped",
                                 key, value.TypeName());
            continue;
        }
        // Only keys not there yet: "ad_type" and "ad_unit" are never replaced.
        const std::string& name = key;  // a structured binding cannot be captured by every compiler
        // The scan covers the extras appended earlier in this loop as well as the two fixed keys.
        const bool present = std::any_of(additional.begin(), additional.end(), [&](const auto& e) { return e.first == name; });
        if (!present) additional.emplace_back(key, (*parser)(value));
    }
    // Written as !(revenue > 0) so that NaN is turned away along with 0 and negative amounts. The
    // check follows the loop, so unsupported extras are warned about even when nothing is sent.
    if (IsBlank(monetizationNetwork) || IsBlank(adUnit) || !(revenue > 0)) return;
    try {
        af::AppsFlyer::LogAdRevenue(af::AFAdRevenueData{monetizationNetwork, mediation, currencyCode, revenue}, additional);
    } catch (const std::exception& e) {
        engine::Log::Write(engine::LogLevel::Warning, std::string("[AppsFlyerBridge] logAdRevenue failed: ") + e.what());
    }
}

}  // namespace Ambrix::Internal
