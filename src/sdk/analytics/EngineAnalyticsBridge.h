#pragma once
// The console analytics backend: every call becomes one information line of the engine's log.
// It never fails.

#include "sdk/analytics/GameLevelData.h"
#include "sdk/analytics/IAnalyticsBridge.h"

#include <optional>

namespace Ambrix::Internal {

class EngineAnalyticsBridge : public IAnalyticsBridge {
public:
    /// Answers true at once.
    engine::Task<bool> Initialize() override;
    /// "screen=<name>" (nothing after "=" without a name).
    void LogScreen(const std::optional<std::string>& name) override;
    /// "[<name>]" and " [<key>=<value>]" per parameter, in map order.
    void LogEvent(const std::string& name, const ParameterMap& parameters) override;
    /// Replaces the current level and writes it.
    void PushGameLevel(std::int32_t levelNo, const std::string& levelMode) override;
    /// Writes the current level with the outcome, if there is one; then no level.
    void PopGameLevel(bool winGame) override;
    /// "[network=<monetization network>] revenue=<revenue> format=<format>".
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                      const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                      const ParameterMap& extraParameters) override;
    /// Nothing.
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {}
    /// Nothing.
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {}

private:
    std::optional<GameLevelData> m_levelData;
};

}  // namespace Ambrix::Internal
