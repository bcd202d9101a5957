/*
 * Fills the place of an IAnalyticsManager where no reporting is wanted. It holds no state, so its
 * calls may come in any order, before Initialize or without it. Pushes are forgotten, which is why
 * a pop reports false even right after a push.
 */
#pragma once
// An analytics manager that accepts every call and reports nothing.

#include "sdk/InterfaceList.h"
#include "sdk/analytics/IAnalyticsManager.h"

namespace Ambrix {

// The using of LogEvent keeps base overloads that are not overridden here callable on this type;
// the overrides would otherwise hide them.
class NullAnalyticsManager : public IAnalyticsManager {
public:
    using Interfaces = InterfaceList<IAnalyticsManager>;

    using IAnalyticsManager::LogEvent;

    /// An already completed task.
    engine::Task<void> Initialize(float timeOut) override;
    void PushScreen(const std::string&) override {}
    /// Always false.
    bool PopScreen() override { return false; }
    void PushParameter(const std::string&, AnyValue) override {}
    /// Always false.
    bool PopParameter(const std::string&) override { return false; }
    void LogEvent(const std::string&) override {}
    // The caller's map comes back as it was, with no context merged in.
    void LogEvent(const std::string&, ParameterMap&) override {}
    void LogEvent(const IAnalyticsEvent&) override {}
    void PushGameLevel(std::int32_t, const std::string&) override {}
    void PopGameLevel(bool) override {}
    void LogAdRevenue(AdNetwork, const std::string&, double, const std::string&, AdFormat,
                      const std::string&) override {}
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {}
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace Ambrix
