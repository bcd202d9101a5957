#pragma once
// Firebase Remote Config as a remote-configuration source. Initialisation waits for the shared
// Firebase start, sets the in-app defaults, optionally listens for real-time updates, and
// fetches; with real-time updates on it also activates what it fetched, otherwise reads serve
// the defaults and earlier activations until ForceFetch activates new values.

#include "sdk/analytics/IRemoteConfigBridge.h"

#include "engine/app/WallClock.h"

#include <functional>
#include <memory>

namespace Ambrix::Internal {

class FirebaseRemoteConfigBridge : public IRemoteConfigBridge {
public:
    /// The prefix of this bridge's log lines.
    static constexpr const char* LogPrefix = "[Ambrix][RemoteConfig]";
    /// What the bridge awaits first: the shared Firebase start by default.
    using StartFunction = std::function<engine::Task<bool>()>;

    /// Over the shared Firebase start.
    FirebaseRemoteConfigBridge(RemoteConfigDefaults defaults, bool isRealTime);
    /// Over another start (tests); `start` must not be empty.
    FirebaseRemoteConfigBridge(RemoteConfigDefaults defaults, bool isRealTime, StartFunction start);
    /// Stops listening for real-time updates.
    ~FirebaseRemoteConfigBridge() override;
    FirebaseRemoteConfigBridge(const FirebaseRemoteConfigBridge&) = delete;
    FirebaseRemoteConfigBridge& operator=(const FirebaseRemoteConfigBridge&) = delete;

    /// False when Firebase is unavailable; otherwise sets the defaults (values of a type the
    /// service cannot keep are logged and left out), subscribes when real-time, fetches with the
    /// default cache expiration, applies the fetch when real-time, and answers true.
    engine::Task<bool> Initialize() override;
    /// Before Initialize: an error line and false. Otherwise fetches without cache; a failed
    /// fetch logs its reason and answers false; else activates and answers true.
    engine::Task<bool> ForceFetch() override;
    /// The service's value converted by its rules. Reading before Initialize has answered true
    /// is a programmer error (std::logic_error).
    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    /// Activates the last fetch when it succeeded and is newer than the last one activated.
    engine::Task<void> ApplyFetchedData();

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

}  // namespace Ambrix::Internal
