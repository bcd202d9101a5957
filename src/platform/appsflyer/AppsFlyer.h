#pragma once
// The stand-in of the AppsFlyer attribution SDK. Once started, every event and revenue record
// becomes one line of the event log (see EventLog):
//   {"sdk":"appsflyer","ts_ms":<wall clock>,"call":"event","name":<event>,"values":{text...}}
//   {"sdk":"appsflyer","ts_ms":...,"call":"ad_revenue","monetization_network":...,
//    "mediation_network":...,"currency":...,"revenue":<number>,"values":{text...}}
// The developer key is kept, never written or logged. A registered conversion listener gets
// the install's conversion data in the frame after the start: the JSON text of the setting
// "appsflyer_conversion_data" when there is one, else an organic install.
// Main thread only.

#include "platform/appsflyer/AFAdRevenueData.h"
#include "platform/appsflyer/IAppsFlyerConversionData.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::standin::common {
class EventLog;
}

namespace engine::standin::appsflyer {

/// An event's text values, keys unique, in the order given (the device SDK takes a dictionary).
using EventValues = std::vector<std::pair<std::string, std::string>>;

class AppsFlyer {
public:
    /// Turns the SDK's own debug lines on or off.
    static void SetIsDebug(bool isDebug);
    /// Whether debug lines are on.
    static bool IsDebug();
    /// Takes the account values and an optional conversion listener (not owned; null for none).
    /// An empty developer key is logged as an error: the SDK then never starts.
    static void InitSdk(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* listener = nullptr);
    /// Forgets `listener` when it is the registered one (a listener that goes away calls this).
    static void RemoveConversionListener(IAppsFlyerConversionData* listener);
    /// Starts reporting; a listener gets its conversion data in the next frame.
    static void StartSdk();
    /// True once started with a developer key.
    static bool IsStarted();
    /// Sends an in-app event with text values; dropped (with a debug line) before the start.
    static void SendEvent(const std::string& eventName, const EventValues& eventValues);
    /// Sends one advertising-revenue record with text values. Throws std::logic_error before the
    /// start, as the device SDK fails calls it cannot serve.
    static void LogAdRevenue(const AFAdRevenueData& adRevenueData, const EventValues& additionalParameters);
    /// The SDK's log function: writes "<tag>: <message>" to the console when debug is on.
    static void AFLog(const std::string& methodName, const std::string& str);

    /// The app id given to InitSdk.
    static std::string AppId();
    /// The log this SDK's lines go to ("[appsflyer event log]"; the file is shared with the others).
    static common::EventLog& Events();
    /// Events and revenue records sent since the last ResetForTests.
    static int SentCount();
    /// Not initialised, not started, debug off, no listener (tests).
    static void ResetForTests();
};

}  // namespace engine::standin::appsflyer
