#pragma once
// The behaviour every analytics backend shares, around one bridge:
// - calls made before the backend has answered wait in a queue (each with its arguments as they
//   were at the call) and are replayed in order once it answers true; a false answer silences
//   the manager for the run;
// - a stack of screens, whose top is added to events as "screen";
// - sticky parameters, merged into every later event and revenue report.
//
// The queue is bounded: a backend that never answers would otherwise grow it for the whole run.
// Past kMaxPendingCalls the oldest call is dropped, with one warning per manager.

#include "sdk/analytics/IAnalyticsBridge.h"
#include "engine/async/TaskCompletionSource.h"
#include "sdk/InterfaceList.h"
#include "sdk/analytics/IAnalyticsManager.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace Ambrix {

class BaseAnalyticsManager : public IAnalyticsManager {
public:
    using Interfaces = InterfaceList<IAnalyticsManager>;

    /// Most calls kept while the backend has not answered.
    static constexpr std::size_t kMaxPendingCalls = 10000;

    /// Takes ownership of `bridge` (must not be null).
    explicit BaseAnalyticsManager(std::unique_ptr<IAnalyticsBridge> bridge);
    ~BaseAnalyticsManager() override;
    BaseAnalyticsManager(const BaseAnalyticsManager&) = delete;
    BaseAnalyticsManager& operator=(const BaseAnalyticsManager&) = delete;

    using IAnalyticsManager::LogEvent;

    /// Starts the bridge once and races its answer against `timeOut` seconds (whole milliseconds,
    /// truncated; negative or NaN: no limit); later calls return the first task. A late answer
    /// still decides.
    engine::Task<void> Initialize(float timeOut) override;
    void PushScreen(const std::string& screenName) override;
    bool PopScreen() override;
    void PushParameter(const std::string& key, AnyValue value) override;
    bool PopParameter(const std::string& key) override;
    void LogEvent(const std::string& name) override;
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

    /// The backend's answer: absent until it has answered, then true or false.
    std::optional<bool> IsInitialized() const;
    /// Calls waiting for the backend's answer.
    std::size_t PendingCount() const;
    /// Calls dropped because the queue was full.
    std::size_t DroppedCount() const;
    /// The bridge (tests and builders that need to reach the backend's own settings).
    IAnalyticsBridge& Bridge() const;

private:
    struct State;
    // Awaits the bridge's answer, stores it and replays the queue on a yes.
    // Completes `finished` when done, whatever the answer.
    static engine::Task<void> AwaitReadiness(std::shared_ptr<State> state, engine::TaskCompletionSource<void> finished);

    // Shared with the readiness task, which may finish after the manager has gone.
    std::shared_ptr<State> m_state;
};

/// The parameter map of an event object: one entry per marked member, keyed by the mark's name
/// or else the member's name; a later member with the same key replaces the earlier value.
ParameterMap ParametersOf(const IAnalyticsEvent& analyticsEvent);

}  // namespace Ambrix
