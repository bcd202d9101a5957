/*
 * Stands between reporting calls and one analytics bridge that may take a while to start.
 * Reporting methods wrap their arguments in a callable for Gate, which sends, queues or drops it
 * according to the bridge's answer; AwaitReadiness stores that answer and replays the queue in
 * order. Screens and sticky parameters live in State and are merged into an event when it is
 * logged. Without a call to Initialize, nothing queued is ever sent.
 */
#include "sdk/analytics/BaseAnalyticsManager.h"

#include "engine/app/Log.h"
#include "engine/async/TaskCompletionSource.h"
#include "sdk/analytics/InitializeTimeOut.h"

#include <cassert>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ambrix {

// Held by shared_ptr from both the manager and AwaitReadiness: a manager destroyed during start-up
// leaves the coroutine with a valid bridge and queue.
struct BaseAnalyticsManager::State {
    using Call = std::function<void(IAnalyticsBridge&)>;

    std::unique_ptr<IAnalyticsBridge> bridge;
    std::deque<Call> pendingActions;
    // Sticky parameters, changed at once by PushParameter and PopParameter whatever the bridge's
    // state; calls already queued keep their own copies.
    ParameterMap parameters;
    std::vector<std::string> screens;
    engine::Task<void> initializer;
    // Unset until the bridge's Initialize returns, and unset for good if it throws; after that
    // true means send and false means drop.
    std::optional<bool> initialized;
    // Counts only calls pushed out of a full queue, not those cleared after a no or a stopped
    // replay.
    std::size_t dropped = 0;

    // The one gate of every reporting call: straight to the bridge once it said yes, queued
    // while it has not answered, dropped after it said no. `call` already holds its arguments.
    template <class F>
    void Gate(F&& call) {
        if (initialized.has_value()) {
            if (*initialized) call(*bridge);
            return;
        }
        if (pendingActions.size() >= kMaxPendingCalls) {
            pendingActions.pop_front();
            // The warning appears for the first dropped call only; later ones just raise the
            // count, which Replay reports.
            if (dropped++ == 0) {
                engine::Log::Warning(
                    "[Ambrix] Analytics backend has not answered; more than {} calls are waiting, dropping the oldest",
                    kMaxPendingCalls);
            }
        }
        pendingActions.emplace_back(std::forward<F>(call));
    }

    void Replay() {
        if (dropped > 0) engine::Log::Info("[Ambrix] Analytics backend ready; {} early calls had been dropped", dropped);
        while (!pendingActions.empty()) {
            // Taken off the queue before it runs, so if it throws, pendingActions holds exactly
            // the calls behind it, the number AwaitReadiness logs. With five queued and the second
            // refused, one was sent and three remain.
            Call call = std::move(pendingActions.front());
            pendingActions.pop_front();
            call(*bridge);
        }
    }
};

BaseAnalyticsManager::BaseAnalyticsManager(std::unique_ptr<IAnalyticsBridge> bridge) : m_state(std::make_shared<State>()) {
    assert(bridge && "BaseAnalyticsManager needs a bridge");
    m_state->bridge = std::move(bridge);
}

BaseAnalyticsManager::~BaseAnalyticsManager() = default;

engine::Task<void> BaseAnalyticsManager::AwaitReadiness(std::shared_ptr<State> state,
                                                        engine::TaskCompletionSource<void> finished) {
    bool answer = false;
    try {
        answer = co_await state->bridge->Initialize();
    } catch (const std::exception& e) {
        // No answer: the flag stays unset and calls keep waiting; the race still ends.
        engine::Log::Warning("[Ambrix] Analytics backend failed to start: {}", e.what());
        finished.TrySetResult();
        co_return;
    } catch (...) {
        engine::Log::Warning("[Ambrix] Analytics backend failed to start");
        finished.TrySetResult();
        co_return;
    }
    // Set before Replay, so a call reported from inside the replay goes straight to the bridge
    // instead of joining the queue being emptied. An answer after the time-out still counts and
    // still replays the queue.
    state->initialized = answer;
    if (answer) {
        try {
            state->Replay();
        } catch (const std::exception& e) {
            // A call the backend refused ends the replay; the ones behind it are not sent.
            engine::Log::Error("[Ambrix] Analytics replay stopped: {}; {} queued calls not sent", e.what(),
                               state->pendingActions.size());
            state->pendingActions.clear();
        }
    } else {
        state->pendingActions.clear();  // never replayed
    }
    // Completed last, so a waiter released by the answer finds the flag set and the queue empty.
    finished.TrySetResult();
}

engine::Task<void> BaseAnalyticsManager::Initialize(float timeOut) {
    State& s = *m_state;
    // A second call gets the same task back; its time-out is ignored and a failed start is not
    // tried again.
    if (s.initializer.IsValid()) return s.initializer;
    // A race of the backend's answer and the time-out: whichever ends first completes the task,
    // in the same frame (a completion source, so no extra hop through the scheduler); the loser
    // runs on to its end and its completion is refused.
    engine::TaskCompletionSource<void> finished;
    s.initializer = finished.GetTask();
    AwaitReadiness(m_state, finished).Forget();
    Internal::CompleteAtTimeOut(finished, timeOut);
    return s.initializer;
}

void BaseAnalyticsManager::PushScreen(const std::string& screenName) {
    m_state->screens.push_back(screenName);
    m_state->Gate([screenName](IAnalyticsBridge& bridge) { bridge.LogScreen(screenName); });
}

bool BaseAnalyticsManager::PopScreen() {
    std::vector<std::string>& screens = m_state->screens;
    if (screens.empty()) return false;
    screens.pop_back();
    // Stays empty when the last screen goes. After pushing A and B, one pop reports A and the next
    // reports an absent screen.
    std::optional<std::string> top;
    if (!screens.empty()) top = screens.back();
    m_state->Gate([top = std::move(top)](IAnalyticsBridge& bridge) { bridge.LogScreen(top); });
    return true;
}

void BaseAnalyticsManager::PushParameter(const std::string& key, AnyValue value) {
    m_state->parameters.Set(key, std::move(value));
}

bool BaseAnalyticsManager::PopParameter(const std::string& key) { return m_state->parameters.Remove(key); }

void BaseAnalyticsManager::LogEvent(const std::string& name) {
    ParameterMap parameters;
    LogEvent(name, parameters);
}

// The map belongs to the caller and is extended in place, so it comes back holding the merged
// context as well.
void BaseAnalyticsManager::LogEvent(const std::string& name, ParameterMap& parameters) {
    State& s = *m_state;
    // Merged now, not at replay: a queued event keeps the context of the moment it was logged.
    for (const auto& [key, value] : s.parameters) parameters.TryAdd(key, value);
    if (!s.screens.empty()) parameters.TryAdd("screen", s.screens.back());
    if (s.initialized == true) {
        s.bridge->LogEvent(name, parameters);  // the hot path: no copy, no queue entry
        return;
    }
    // Reached with no answer yet or after a no. The lambda takes its own copies because the
    // caller's map may be gone by the time of the replay.
    s.Gate([name, parameters](IAnalyticsBridge& bridge) { bridge.LogEvent(name, parameters); });
}

void BaseAnalyticsManager::LogEvent(const IAnalyticsEvent& analyticsEvent) {
    ParameterMap parameters = ParametersOf(analyticsEvent);
    LogEvent(analyticsEvent.Name(), parameters);
}

void BaseAnalyticsManager::PushGameLevel(std::int32_t levelNo, const std::string& levelMode) {
    m_state->Gate([levelNo, levelMode](IAnalyticsBridge& bridge) { bridge.PushGameLevel(levelNo, levelMode); });
}

void BaseAnalyticsManager::PopGameLevel(bool winGame) {
    m_state->Gate([winGame](IAnalyticsBridge& bridge) { bridge.PopGameLevel(winGame); });
}

void BaseAnalyticsManager::LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                                        double revenue, const std::string& currencyCode, AdFormat format,
                                        const std::string& adUnit) {
    // A snapshot of the sticky parameters; the screen is not part of a revenue report.
    m_state->Gate([=, extra = m_state->parameters](IAnalyticsBridge& bridge) {
        bridge.LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currencyCode, format, adUnit, extra);
    });
}

void BaseAnalyticsManager::LogEarnResource(const std::string& playMode, std::int32_t level,
                                           const std::string& resourceName, std::int32_t amount,
                                           std::int32_t balance, const std::string& item,
                                           const std::string& itemType, const std::string& booster) {
    // [=] copies the strings behind the reference parameters, so a queued call does not depend on
    // the caller's variables.
    m_state->Gate([=](IAnalyticsBridge& bridge) {
        bridge.LogEarnResource(playMode, level, resourceName, amount, balance, item, itemType, booster);
    });
}

void BaseAnalyticsManager::LogSpendResource(const std::string& playMode, std::int32_t level,
                                            const std::string& resourceName, std::int32_t amount,
                                            std::int32_t balance, const std::string& item,
                                            const std::string& itemType, const std::string& booster) {
    m_state->Gate([=](IAnalyticsBridge& bridge) {
        bridge.LogSpendResource(playMode, level, resourceName, amount, balance, item, itemType, booster);
    });
}

std::optional<bool> BaseAnalyticsManager::IsInitialized() const { return m_state->initialized; }

std::size_t BaseAnalyticsManager::PendingCount() const { return m_state->pendingActions.size(); }

std::size_t BaseAnalyticsManager::DroppedCount() const { return m_state->dropped; }

IAnalyticsBridge& BaseAnalyticsManager::Bridge() const { return *m_state->bridge; }

ParameterMap ParametersOf(const IAnalyticsEvent& analyticsEvent) {
    ParameterMap parameters;
    for (AnalyticsEventMember& member : analyticsEvent.MarkedMembers()) {
        // A member marked without a Name goes out under its own name; an explicitly empty Name is
        // kept as it is.
        std::string key = member.attribute.Name.value_or(member.memberName);
        parameters.Set(std::move(key), std::move(member.value));
    }
    return parameters;
}

}  // namespace Ambrix
