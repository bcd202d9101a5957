/*
 * Runs the attribution calls over one static state: InitSdk stores the account values, StartSdk
 * opens the gate, and only then do SendEvent and LogAdRevenue write lines. Each line is built
 * straight in the event log's buffer: StartLine opens the JSON object, the Append helpers add
 * members, and the caller closes the brace and calls EndLine. Starting also queues the conversion
 * data on the task scheduler, guarded against a reset or a change of listener before it is
 * delivered.
 */
#include "platform/appsflyer/AppsFlyer.h"

#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/app/WallClock.h"
#include "engine/async/TaskScheduler.h"
#include "platform/common/EventLog.h"
#include "platform/common/JsonText.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace engine::standin::appsflyer {
namespace {

using common::AppendJsonNumber;
using common::AppendJsonString;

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

// Writes `{"sdk":"appsflyer","ts_ms":..,"call":..` into the event log's line buffer. Lines are
// written as text: this runs on the frame loop for every event.
std::string& StartLine(const char* call) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::Now().time_since_epoch());
    std::string& out = AppsFlyer::Events().BeginLine();
    // The object is left open and its line unfinished, so the caller must add its members, the
    // closing brace and EndLine before anything else writes to this log.
    out += R"({"sdk":"appsflyer","ts_ms":)";
    AppendJsonNumber(out, static_cast<std::int64_t>(now.count()));
    out += R"(,"call":")";
    out += call;
    out += '"';
    return out;
}

// Starts with a comma, so it must follow an earlier member. The key is copied as it stands and
// must need no escaping.
void AppendMember(std::string& out, const char* key, const std::string& value) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, value);
}

// The pairs (a, 1) and (b, 2) give ,"values":{"a":"1","b":"2"} and an empty list gives
// ,"values":{}.
void AppendValues(std::string& out, const EventValues& values) {
    out += R"(,"values":{)";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ',';
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, value);
        first = false;
    }
    out += '}';
}

std::string ConversionData() {
    nlohmann::json configured = Settings::Get<nlohmann::json>("appsflyer_conversion_data", nlohmann::json());
    // Text is passed on as it stands, without a check that it parses as JSON.
    if (configured.is_string()) return configured.get<std::string>();
    if (configured.is_object()) return configured.dump();
    // Null means unset and falls to the organic default silently; a number, array or boolean gets
    // there with a warning.
    if (!configured.is_null()) Log::Warning("setting \"appsflyer_conversion_data\" must be a JSON object or its text; using an organic install");
    return R"({"af_status":"Organic","media_source":"","campaign":"","is_first_launch":true})";
}

void DeliverConversionData() {
    SdkState& s = State();
    if (!s.listener) return;
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) return;  // no frame loop, no callback
    // Held weakly so that the queued task does not itself keep the generation alive; with a strong
    // copy a reset would go unnoticed.
    std::weak_ptr<int> generation = s.generation;
    IAppsFlyerConversionData* listener = s.listener;
    std::string data = ConversionData();
    scheduler->Post([generation, listener, data = std::move(data)] {
        // The listener is not owned, so its address is compared before use:
        // RemoveConversionListener nulls the stored one, and a listener that called it before
        // going away is not touched.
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

void AppsFlyer::RemoveConversionListener(IAppsFlyerConversionData* listener) {
    if (State().listener == listener) State().listener = nullptr;
}

void AppsFlyer::StartSdk() {
    SdkState& s = State();
    if (!s.initialised) {
        Log::Error("AppsFlyer: StartSdk before a successful InitSdk; attribution stays off");
        return;
    }
    // A second start does nothing, so conversion data is queued at most once until a reset, and a
    // listener first registered after the start gets none.
    if (s.started) return;
    s.started = true;
    if (s.isDebug) Log::Info("AppsFlyer: started (app id \"{}\")", s.appId);
    DeliverConversionData();
}

bool AppsFlyer::IsStarted() { return State().started; }

void AppsFlyer::SendEvent(const std::string& eventName, const EventValues& eventValues) {
    SdkState& s = State();
    if (!s.started) {
        if (s.isDebug) Log::Info("AppsFlyer: event \"{}\" before the start; dropped", eventName);
        return;
    }
    std::string& out = StartLine("event");
    AppendMember(out, "name", eventName);
    AppendValues(out, eventValues);
    out += '}';
    AppsFlyer::Events().EndLine();
    ++s.sent;
}

void AppsFlyer::LogAdRevenue(const AFAdRevenueData& adRevenueData,
                             const EventValues& additionalParameters) {
    SdkState& s = State();
    // Thrown before StartLine, so a refused record leaves no half-written line in the buffer.
    if (!s.started) throw std::logic_error("the AppsFlyer SDK has not been started");
    std::string& out = StartLine("ad_revenue");
    AppendMember(out, "monetization_network", adRevenueData.monetizationNetwork);
    AppendMember(out, "mediation_network", ToString(adRevenueData.mediationNetwork));
    AppendMember(out, "currency", adRevenueData.currencyIso4217Code);
    out += R"(,"revenue":)";
    AppendJsonNumber(out, adRevenueData.eventRevenue);
    AppendValues(out, additionalParameters);
    out += '}';
    AppsFlyer::Events().EndLine();
    ++s.sent;
}

void AppsFlyer::AFLog(const std::string& methodName, const std::string& str) {
    if (State().isDebug) Log::Info("{}: {}", methodName, str);
}

std::string AppsFlyer::AppId() { return State().appId; }

common::EventLog& AppsFlyer::Events() {
    static common::EventLog log("appsflyer");
    return log;
}

int AppsFlyer::SentCount() { return State().sent; }

// Assigning a new state releases the old generation, which makes queued deliveries drop
// themselves. The event log and its buffered lines are not touched.
void AppsFlyer::ResetForTests() { State() = SdkState{}; }

}  // namespace engine::standin::appsflyer
