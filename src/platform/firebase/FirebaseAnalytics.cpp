#include "platform/firebase/FirebaseAnalytics.h"

#include "engine/app/WallClock.h"
#include "platform/firebase/EventLog.h"

#include <chrono>

#include <nlohmann/json.hpp>

namespace engine::standin::firebase {
namespace {

struct AnalyticsState {
    bool collectionEnabled = true;
    std::string userId;
    int events = 0;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void Record(const char* call, const std::string& name, nlohmann::json params) {
    AnalyticsState& s = State();
    if (!s.collectionEnabled) return;
    ++s.events;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::Now().time_since_epoch());
    nlohmann::json line = {{"sdk", "firebase"}, {"ts_ms", now.count()}, {"call", call}, {"name", name}};
    if (!s.userId.empty()) line["user_id"] = s.userId;
    line["params"] = std::move(params);
    EventLog::Shared().Append(line);
}

}  // namespace

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { State().collectionEnabled = enabled; }

bool FirebaseAnalytics::IsAnalyticsCollectionEnabled() { return State().collectionEnabled; }

void FirebaseAnalytics::SetUserId(const std::string& userId) { State().userId = userId; }

std::string FirebaseAnalytics::UserId() { return State().userId; }

void FirebaseAnalytics::LogEvent(const std::string& name) { Record("none", name, nlohmann::json::object()); }

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, std::int32_t parameterValue) {
    Record("int", name, {{parameterName, parameterValue}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t parameterValue) {
    Record("long", name, {{parameterName, parameterValue}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double parameterValue) {
    Record("double", name, {{parameterName, parameterValue}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
    Record("string", name, {{parameterName, parameterValue}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const Parameter& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Record("array", name, std::move(params));
}

int FirebaseAnalytics::EventCount() { return State().events; }

void FirebaseAnalytics::ResetForTests() { State() = AnalyticsState{}; }

}  // namespace engine::standin::firebase
