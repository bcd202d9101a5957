/*
 * Serves configuration values from one of two bridges, choosing anew at each call. Initialize
 * starts the remote bridge in AwaitRemote, which sets the shared initialized flag; Current reads
 * that flag and returns the remote bridge or the fallback. Reads therefore work before Initialize,
 * and a value may change between two calls once the remote side answers.
 */
#include "sdk/analytics/BaseRemoteConfigManager.h"

#include "engine/app/Log.h"
#include "sdk/analytics/InitializeTimeOut.h"

#include <cassert>
#include <exception>
#include <utility>

namespace Ambrix {

struct BaseRemoteConfigManager::State {
    std::shared_ptr<IRemoteConfigBridge> bridge;
    std::shared_ptr<IRemoteConfigBridge> fallbackBridge;
    engine::Task<void> initializer;
    // False covers not started, still waiting, refused and failed alike; in each case reads go to
    // the fallback.
    bool initialized = false;
};

BaseRemoteConfigManager::BaseRemoteConfigManager(std::shared_ptr<IRemoteConfigBridge> bridge,
                                                 std::shared_ptr<IRemoteConfigBridge> fallbackBridge)
    : m_state(std::make_shared<State>()) {
    assert(bridge && fallbackBridge && "BaseRemoteConfigManager needs both bridges");
    m_state->bridge = std::move(bridge);
    m_state->fallbackBridge = std::move(fallbackBridge);
}

engine::Task<void> BaseRemoteConfigManager::AwaitRemote(std::shared_ptr<State> state,
                                                        engine::TaskCompletionSource<void> finished) {
    try {
        // A throw skips the assignment, so the flag stays false and the handlers below only need
        // to log.
        state->initialized = co_await state->bridge->Initialize();
    } catch (const std::exception& e) {
        engine::Log::Warning("[Ambrix][RemoteConfig] Remote side failed to start: {}; using the defaults", e.what());
    } catch (...) {
        engine::Log::Warning("[Ambrix][RemoteConfig] Remote side failed to start; using the defaults");
    }
    // Reached after a yes, a no or an exception, so a caller waiting without a time limit is
    // released too. It is the Try form because the time-out may have completed the task already.
    finished.TrySetResult();
}

engine::Task<void> BaseRemoteConfigManager::Initialize(float timeOut) {
    State& s = *m_state;
    if (s.initializer.IsValid()) return s.initializer;
    // The first of the answer and the time-out completes the task; the other runs on.
    engine::TaskCompletionSource<void> finished;
    // Stored before the bridge is started, so a call to Initialize made during the start finds
    // this task and does not start the bridge twice.
    s.initializer = finished.GetTask();
    AwaitRemote(m_state, finished).Forget();
    Internal::CompleteAtTimeOut(finished, timeOut);
    return s.initializer;
}

IRemoteConfigBridge& BaseRemoteConfigManager::Current() const {
    return m_state->initialized ? *m_state->bridge : *m_state->fallbackBridge;
}

// The bridge is chosen when the call is made: a fetch asked for before the remote side is ready
// goes to the fallback and is not repeated on the remote side later.
engine::Task<bool> BaseRemoteConfigManager::ForceFetch() { return Current().ForceFetch(); }

bool BaseRemoteConfigManager::GetBool(const std::string& key) { return Current().GetBool(key); }

std::int64_t BaseRemoteConfigManager::GetLong(const std::string& key) { return Current().GetLong(key); }

double BaseRemoteConfigManager::GetDouble(const std::string& key) { return Current().GetDouble(key); }

std::string BaseRemoteConfigManager::GetString(const std::string& key) { return Current().GetString(key); }

bool BaseRemoteConfigManager::IsInitialized() const { return m_state->initialized; }

}  // namespace Ambrix
