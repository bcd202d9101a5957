#include "platform/appsflyer/AppsFlyer.h"

#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/app/WallClock.h"
#include "engine/async/TaskScheduler.h"
#include "platform/appsflyer/EventLog.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace engine::standin::appsflyer {
namespace {

struct SdkState {
    bool isDebug = false;
    bool initialised = false;
    bool started = false;
    std::string devKey;
    std::string appId;
    IAppsFlyerConversionData* listener = nullptr;
    int sent = 0;
    // Changes with every reset, so a delivery queued before it is dropped.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

SdkState& State() {
    static SdkState state;
    return state;
}

nlohmann::json LineOf(const char* call) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::Now().time_since_epoch());
    return {{"sdk", "appsflyer"}, {"ts_ms", now.count()}, {"call", call}};
}

std::string ConversionData() {
    nlohmann::json configured = Settings::Get<nlohmann::json>("appsflyer_conversion_data", nlohmann::json());
    if (configured.is_string()) return configured.get<std::string>();
    if (configured.is_object()) return configured.dump();
    if (!configured.is_null()) Log::Warning("setting \"appsflyer_conversion_data\" must be a JSON object or its text; using an organic install");
    return R"({"af_status":"Organic","media_source":"","campaign":"","is_first_launch":true})";
}

void DeliverConversionData() {
    SdkState& s = State();
    if (!s.listener) return;
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) return;  // no frame loop, no callback
    std::weak_ptr<int> generation = s.generation;
    IAppsFlyerConversionData* listener = s.listener;
    std::string data = ConversionData();
    scheduler->Post([generation, listener, data = std::move(data)] {
        if (generation.expired() || State().listener != listener) return;
        listener->onConversionDataSuccess(data);
    });
}

}  // namespace

void AppsFlyer::SetIsDebug(bool isDebug) { State().isDebug = isDebug; }

bool AppsFlyer::IsDebug() { return State().isDebug; }

void AppsFlyer::InitSdk(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* listener) {
    SdkState& s = State();
    s.devKey = devKey;
    s.appId = appId;
    s.listener = listener;
    s.initialised = !devKey.empty();
    if (!s.initialised) Log::Error("AppsFlyer: no developer key given; attribution stays off");
}

void AppsFlyer::StartSdk() {
    SdkState& s = State();
    if (!s.initialised) {
        Log::Error("AppsFlyer: StartSdk before a successful InitSdk; attribution stays off");
        return;
    }
    if (s.started) return;
    s.started = true;
    if (s.isDebug) Log::Info("AppsFlyer: started (app id \"{}\")", s.appId);
    DeliverConversionData();
}

bool AppsFlyer::IsStarted() { return State().started; }

void AppsFlyer::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) {
    SdkState& s = State();
    if (!s.started) {
        if (s.isDebug) Log::Info("AppsFlyer: event \"{}\" before the start; dropped", eventName);
        return;
    }
    nlohmann::json line = LineOf("event");
    line["name"] = eventName;
    line["values"] = eventValues;
    EventLog::Shared().Append(line);
    ++s.sent;
}

void AppsFlyer::LogAdRevenue(const AFAdRevenueData& adRevenueData,
                             const std::map<std::string, std::string>& additionalParameters) {
    SdkState& s = State();
    if (!s.started) throw std::logic_error("the AppsFlyer SDK has not been started");
    nlohmann::json line = LineOf("ad_revenue");
    line["monetization_network"] = adRevenueData.monetizationNetwork;
    line["mediation_network"] = ToString(adRevenueData.mediationNetwork);
    line["currency"] = adRevenueData.currencyIso4217Code;
    line["revenue"] = adRevenueData.eventRevenue;
    line["values"] = additionalParameters;
    EventLog::Shared().Append(line);
    ++s.sent;
}

void AppsFlyer::AFLog(const std::string& methodName, const std::string& str) {
    if (State().isDebug) Log::Info("{}: {}", methodName, str);
}

std::string AppsFlyer::AppId() { return State().appId; }

int AppsFlyer::SentCount() { return State().sent; }

void AppsFlyer::ResetForTests() { State() = SdkState{}; }

}  // namespace engine::standin::appsflyer
