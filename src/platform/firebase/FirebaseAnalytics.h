#pragma once
// The stand-in of the Firebase Analytics SDK. Every logged event becomes one line of the event
// log (see EventLog):
//   {"sdk":"firebase","ts_ms":<wall clock>,"call":<form>,"name":<event>,"params":{...}}
// where the call form tells which SDK entry point was used: "none" (no parameters), "int",
// "long", "double", "string" (the single-parameter calls) or "array" (a parameter array).
// Integer parameters are JSON integers, floating-point ones JSON numbers with a point.
// While collection is off, events are dropped, as the SDK does. Main thread only.

#include "platform/firebase/Parameter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::standin::common {
class EventLog;
}

namespace engine::standin::firebase {

class FirebaseAnalytics {
public:
    /// Switches collection on or off (on at start).
    static void SetAnalyticsCollectionEnabled(bool enabled);
    /// Whether events are collected.
    static bool IsAnalyticsCollectionEnabled();
    /// The user id attached to later events; empty clears it.
    static void SetUserId(const std::string& userId);
    /// The user id last set.
    static std::string UserId();

    /// An event without parameters.
    static void LogEvent(const std::string& name);
    /// An event with one 32-bit integer parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int32_t parameterValue);
    /// An event with one 64-bit integer parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t parameterValue);
    /// An event with one floating-point parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName, double parameterValue);
    /// An event with one text parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    /// An event with a parameter array, in order.
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    /// The log this SDK's lines go to ("[firebase event log]"; the file is shared with the others).
    static common::EventLog& Events();
    /// Events collected since the last ResetForTests (dropped ones not counted).
    static int EventCount();
    /// Collection on, no user id, count zero (tests).
    static void ResetForTests();
};

}  // namespace engine::standin::firebase
