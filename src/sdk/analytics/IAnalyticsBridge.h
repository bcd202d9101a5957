#pragma once
// One analytics backend as the analytics manager sees it. The manager calls everything but
// Initialize only after Initialize has answered true, in the order of its own calls, on the
// main thread. A call may throw for a parameter value the backend does not support.

#include "engine/async/Task.h"
#include "sdk/analytics/AdFormat.h"
#include "sdk/analytics/AdNetwork.h"
#include "sdk/analytics/ParameterMap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ambrix {

class IAnalyticsBridge {
public:
    virtual ~IAnalyticsBridge() = default;

    /// Starts the backend; true when it can take calls. May end with an error instead.
    virtual engine::Task<bool> Initialize() = 0;
    /// A screen view; no name when the last screen was left.
    virtual void LogScreen(const std::optional<std::string>& name) = 0;
    /// A named event with its parameters (sticky parameters already merged in).
    virtual void LogEvent(const std::string& name, const ParameterMap& parameters) = 0;
    /// A level starts.
    virtual void PushGameLevel(std::int32_t levelNo, const std::string& levelMode) = 0;
    /// The current level ends.
    virtual void PopGameLevel(bool winGame) = 0;
    /// Revenue of one shown advertisement; `extraParameters` are the sticky parameters of the call.
    virtual void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                              const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                              const ParameterMap& extraParameters) = 0;
    /// The player gained `amount` of a resource and now holds `balance`.
    virtual void LogEarnResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                                 std::int32_t amount, std::int32_t balance, const std::string& item,
                                 const std::string& itemType, const std::string& booster) = 0;
    /// The player spent `amount` of a resource and now holds `balance`.
    virtual void LogSpendResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                                  std::int32_t amount, std::int32_t balance, const std::string& item,
                                  const std::string& itemType, const std::string& booster) = 0;
};

}  // namespace Ambrix
