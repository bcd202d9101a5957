#pragma once
// The one front through which the game and the SDK report to analytics: screens, events,
// levels, advertising revenue and resources. Main thread only.

#include "engine/async/Task.h"
#include "sdk/analytics/AdFormat.h"
#include "sdk/analytics/AdNetwork.h"
#include "sdk/analytics/AnyValue.h"
#include "sdk/analytics/IAnalyticsEvent.h"
#include "sdk/analytics/ParameterMap.h"
#include "sdk/ServiceAttribute.h"

#include <cstdint>
#include <string>

namespace Ambrix {

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    /// Starts the backend(s); completes when they have answered or `timeOut` seconds have
    /// passed, whichever is first. Never fails.
    virtual engine::Task<void> Initialize(float timeOut) = 0;
    /// Enters a screen and reports a screen view of it.
    virtual void PushScreen(const std::string& screenName) = 0;
    /// Leaves the current screen and reports a view of the one below; false when none was entered.
    virtual bool PopScreen() = 0;
    /// Sets a parameter merged into every later event and revenue report; replaces an earlier value.
    virtual void PushParameter(const std::string& key, AnyValue value) = 0;
    /// Removes a sticky parameter; true when it was set.
    virtual bool PopParameter(const std::string& key) = 0;
    /// An event without parameters of its own.
    virtual void LogEvent(const std::string& name) = 0;
    /// An event with parameters; the sticky parameters and screen are merged into `parameters`
    /// in place (the event's own values win).
    virtual void LogEvent(const std::string& name, ParameterMap& parameters) = 0;
    /// An event object: its name and its marked members as parameters.
    virtual void LogEvent(const IAnalyticsEvent& analyticsEvent) = 0;
    /// A level starts.
    virtual void PushGameLevel(std::int32_t levelNo, const std::string& levelMode) = 0;
    /// The current level ends.
    virtual void PopGameLevel(bool winGame) = 0;
    /// Revenue earned by one shown advertisement.
    virtual void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                              const std::string& currencyCode, AdFormat format, const std::string& adUnit) = 0;
    /// The player gained `amount` of a resource and now holds `balance`.
    virtual void LogEarnResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                                 std::int32_t amount, std::int32_t balance, const std::string& item,
                                 const std::string& itemType, const std::string& booster) = 0;
    /// The player spent `amount` of a resource and now holds `balance`.
    virtual void LogSpendResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                                  std::int32_t amount, std::int32_t balance, const std::string& item,
                                  const std::string& itemType, const std::string& booster) = 0;

    /// LogEvent with a map built at the call: `LogEvent("track_open", {{"category", "scene_game"}})`.
    void LogEvent(const std::string& name, ParameterMap&& parameters) { LogEvent(name, parameters); }
};

}  // namespace Ambrix

AMBRIX_SERVICE_TYPE(Ambrix::IAnalyticsManager);
