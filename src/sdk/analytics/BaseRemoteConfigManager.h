#pragma once
// A remote bridge with a local fallback: every read and fetch goes to the fallback (the in-app
// defaults) until the remote side has answered that it is ready, and to the remote side after.
// A remote side that answers false leaves the manager on the fallback for the run.

#include "sdk/InterfaceList.h"
#include "sdk/analytics/IRemoteConfigBridge.h"
#include "sdk/analytics/IRemoteConfigManager.h"

#include "engine/async/TaskCompletionSource.h"

#include <memory>

namespace Ambrix {

class BaseRemoteConfigManager : public IRemoteConfigManager {
public:
    using Interfaces = InterfaceList<IRemoteConfigManager>;

    /// The remote bridge and the fallback; neither may be null, they may be the same object.
    BaseRemoteConfigManager(std::shared_ptr<IRemoteConfigBridge> bridge, std::shared_ptr<IRemoteConfigBridge> fallbackBridge);

    /// Starts the remote bridge once and races its answer against `timeOut` seconds (whole
    /// milliseconds, truncated; negative or NaN: no limit). The time-out changes nothing: a late
    /// answer still switches the reads over.
    engine::Task<void> Initialize(float timeOut) override;
    engine::Task<bool> ForceFetch() override;
    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    /// True once the remote bridge has answered true.
    bool IsInitialized() const;

private:
    struct State;
    // Completes `finished` when the remote side has answered (or failed to).
    static engine::Task<void> AwaitRemote(std::shared_ptr<State> state, engine::TaskCompletionSource<void> finished);
    IRemoteConfigBridge& Current() const;

    // Shared with the start task, which may finish after the manager has gone.
    std::shared_ptr<State> m_state;
};

}  // namespace Ambrix
