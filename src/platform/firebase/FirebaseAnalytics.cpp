/*
 * Turns each collected event into one JSON line in the event log. The LogEvent overloads go
 * through StartLine, which writes the head and leaves the params object open, then append their
 * parameters and end with FinishLine. The buffer comes from the log's BeginLine and is handed back
 * by EndLine, so each started line has to be finished. The collection switch, user id and event
 * count share one state object.
 */
#include "platform/firebase/FirebaseAnalytics.h"

#include "engine/app/WallClock.h"
#include "platform/common/EventLog.h"
#include "platform/common/JsonText.h"

#include <chrono>

namespace engine::standin::firebase {
namespace {

using common::AppendJsonNumber;
using common::AppendJsonString;

struct AnalyticsState {
    bool collectionEnabled = true;
    std::string userId;
    int events = 0;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// Writes `{"sdk":"firebase","ts_ms":..,"call":..,"name":..[,"user_id":..],"params":{` and
// returns the buffer for the parameters; FinishLine closes it. Written as text: this runs
// on the frame loop for every event.
std::string* StartLine(const char* call, const std::string& name) {
    AnalyticsState& s = State();
    // Null tells the caller to stop: a dropped event is not counted and no line is begun, so
    // FinishLine must not be called.
    if (!s.collectionEnabled) return nullptr;
    ++s.events;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::Now().time_since_epoch());
    std::string& out = FirebaseAnalytics::Events().BeginLine();
    out += R"({"sdk":"firebase","ts_ms":)";
    AppendJsonNumber(out, static_cast<std::int64_t>(now.count()));
    out += R"(,"call":")";
    // Goes in without escaping, which works because the callers pass fixed plain words.
    out += call;
    out += R"(","name":)";
    AppendJsonString(out, name);
    if (!s.userId.empty()) {
        out += R"(,"user_id":)";
        AppendJsonString(out, s.userId);
    }
    out += R"(,"params":{)";
    return &out;
}

void FinishLine(std::string& out) {
    // One brace closes params and the other the whole object.
    out += "}}";
    FirebaseAnalytics::Events().EndLine();
}

void AppendKey(std::string& out, const std::string& key, bool first) {
    if (!first) out += ',';
    AppendJsonString(out, key);
    out += ':';
}

// The text branch is the fallback: std::get throws when the value holds something other than a
// string, so a new alternative in Value needs its own branch here.
void AppendValue(std::string& out, const Parameter::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        AppendJsonNumber(out, *i);
    } else if (const double* d = std::get_if<double>(&value)) {
        AppendJsonNumber(out, *d);
    } else {
        AppendJsonString(out, std::get<std::string>(value));
    }
}

void RecordOne(const char* call, const std::string& name, const std::string& key, const Parameter::Value& value) {
    std::string* out = StartLine(call, name);
    if (!out) return;
    AppendKey(*out, key, true);
    AppendValue(*out, value);
    FinishLine(*out);
}

}  // namespace

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { State().collectionEnabled = enabled; }

bool FirebaseAnalytics::IsAnalyticsCollectionEnabled() { return State().collectionEnabled; }

void FirebaseAnalytics::SetUserId(const std::string& userId) { State().userId = userId; }

std::string FirebaseAnalytics::UserId() { return State().userId; }

void FirebaseAnalytics::LogEvent(const std::string& name) {
    if (std::string* out = StartLine("none", name)) FinishLine(*out);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, std::int32_t parameterValue) {
    // Widened because Value holds 64-bit integers; the call name is what still tells this overload
    // from the long one.
    RecordOne("int", name, parameterName, std::int64_t(parameterValue));
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t parameterValue) {
    RecordOne("long", name, parameterName, parameterValue);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double parameterValue) {
    RecordOne("double", name, parameterName, parameterValue);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
    RecordOne("string", name, parameterName, parameterValue);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    std::string* out = StartLine("array", name);
    if (!out) return;
    // Commas go before every key but the first, so an empty list gives params as {}.
    bool first = true;
    for (const Parameter& p : parameters) {
        AppendKey(*out, p.name, first);
        AppendValue(*out, p.value);
        first = false;
    }
    FinishLine(*out);
}

common::EventLog& FirebaseAnalytics::Events() {
    static common::EventLog log("firebase");
    return log;
}

int FirebaseAnalytics::EventCount() { return State().events; }

// Puts the whole state back to its initial values; the event log is a separate object and is not
// touched.
void FirebaseAnalytics::ResetForTests() { State() = AnalyticsState{}; }

}  // namespace engine::standin::firebase
