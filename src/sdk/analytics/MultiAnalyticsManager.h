#pragma once
// Fans every call out to several analytics managers, in the order given (the game joins
// Firebase first, then AppsFlyer). Keeps no state of its own.

#include "sdk/InterfaceList.h"
#include "sdk/analytics/IAnalyticsManager.h"

#include <memory>
#include <vector>

namespace Ambrix {

class MultiAnalyticsManager : public IAnalyticsManager {
public:
    using Interfaces = InterfaceList<IAnalyticsManager>;

    /// The managers to fan out to, in order; none may be null.
    explicit MultiAnalyticsManager(std::vector<std::shared_ptr<IAnalyticsManager>> items);

    using IAnalyticsManager::LogEvent;

    /// Initializes every item (each again on every call; a BaseAnalyticsManager hands back its
    /// first task) and completes when all of theirs have.
    engine::Task<void> Initialize(float timeOut) override;
    void PushScreen(const std::string& screenName) override;
    /// Pops on every item; true when any item had a screen.
    bool PopScreen() override;
    void PushParameter(const std::string& key, AnyValue value) override;
    /// Pops on every item; true when any item had the parameter.
    bool PopParameter(const std::string& key) override;
    void LogEvent(const std::string& name) override;
    /// Every item gets the same map, in turn, and merges its own context into it.
    void LogEvent(const std::string& name, ParameterMap& parameters) override;
    void LogEvent(const IAnalyticsEvent& analyticsEvent) override;
    void PushGameLevel(std::int32_t levelNo, const std::string& levelMode) override;
    void PopGameLevel(bool winGame) override;
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                      const std::string& currencyCode, AdFormat format, const std::string& adUnit) override;
    void LogEarnResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                         std::int32_t amount, std::int32_t balance, const std::string& item,
                         const std::string& itemType, const std::string& booster) override;
    void LogSpendResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                          std::int32_t amount, std::int32_t balance, const std::string& item,
                          const std::string& itemType, const std::string& booster) override;

    /// The managers, in fan-out order.
    const std::vector<std::shared_ptr<IAnalyticsManager>>& Items() const { return m_items; }

private:
    std::vector<std::shared_ptr<IAnalyticsManager>> m_items;
};

}  // namespace Ambrix
