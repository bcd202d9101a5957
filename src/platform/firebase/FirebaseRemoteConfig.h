#pragma once
// The stand-in of Firebase Remote Config. The "project" is remote_config.json in the config
// folder: one JSON object of keys to values (text, numbers, booleans; objects and arrays are
// kept as their JSON text). A missing file is a project without parameters.
//
// - SetDefaultsAsync: the in-app defaults, read where no activated value exists.
// - FetchAsync: reads the file (unless the last good fetch is younger than the cache
//   expiration). A file that does not parse fails the fetch with a message naming the file and
//   the position; what was fetched before stays. Fetched values count only once activated.
// - Real-time updates: while a listener is registered the file's modification time is polled
//   every RealtimePollSeconds of unscaled time on the main thread (a task timer, no thread);
//   a change is fetched and reported with the keys whose values changed, or with an error.
// Settings: "remote_config_fetch_delay_ms" makes fetches take that much unscaled time.
// Main thread only.

#include "engine/app/WallClock.h"
#include "engine/async/Task.h"
#include "platform/firebase/ConfigValue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <string_view>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::standin::firebase {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

/// The enumerator's name.
std::string ToString(FetchFailureReason reason);

/// What the last fetch did.
struct ConfigInfo {
    /// Time of the last successful fetch; the epoch before any.
    WallClock::TimePoint FetchTime{};
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    /// Why the last fetch failed, for people (file and position); empty after a success.
    std::string LastFetchFailureMessage;
};

/// An error of the real-time listener.
struct RemoteConfigError {
    std::string message;
};

/// One real-time update: the keys whose values changed, or an error.
struct ConfigUpdateEventArgs {
    std::vector<std::string> UpdatedKeys;
    std::optional<RemoteConfigError> Error;
};

/// An in-app default: the types the service accepts.
using ConfigDefault = std::variant<bool, std::int64_t, double, std::string>;

class FirebaseRemoteConfig {
public:
    using UpdateListener = std::function<void(const ConfigUpdateEventArgs&)>;
    using ListenerId = std::uint64_t;

    /// Unscaled seconds between two looks at the file while listening.
    static constexpr double RealtimePollSeconds = 1.0;
    /// The service's default cache expiration.
    static constexpr std::chrono::milliseconds DefaultCacheExpiration = std::chrono::hours(12);

    /// The one instance of the run.
    static FirebaseRemoteConfig& DefaultInstance();
    /// Empties the instance in place: no defaults, values or listeners; references to it stay
    /// valid (tests).
    static void ResetDefaultInstanceForTests();

    /// Replaces the in-app defaults (stored as text by the service's rules).
    Task<void> SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults);
    /// Fetches with the default cache expiration.
    Task<void> FetchAsync();
    /// Fetches unless the last good fetch is younger than `cacheExpiration`. Completes without
    /// error either way; Info() tells how it went.
    Task<void> FetchAsync(std::chrono::milliseconds cacheExpiration);
    /// Makes the last fetched values the active ones; true when that changed what is active.
    Task<bool> ActivateAsync();
    /// The value of `key`: activated, else default, else static.
    ConfigValue GetValue(const std::string& key) const;
    /// What the last fetch did.
    const ConfigInfo& Info() const;

    /// Registers a real-time listener (starts polling the file); returns its id.
    ListenerId AddOnConfigUpdateListener(UpdateListener listener);
    /// Removes a listener; polling stops with the last one.
    void RemoveOnConfigUpdateListener(ListenerId id);

    /// The parameters of a project text (key -> value text; numbers, booleans, objects and
    /// arrays as their JSON), or nullopt with `error` naming `path` and the fault.
    static std::optional<std::map<std::string, std::string>> ParseProject(const std::string& path, std::string_view text,
                                                                          std::string& error);
    /// `<Application::configPath()>/remote_config.json`.
    static std::string FilePath();
    /// How many times the file was read since the instance was made (tests).
    int FileReads() const;

    FirebaseRemoteConfig();
    ~FirebaseRemoteConfig();
    FirebaseRemoteConfig(const FirebaseRemoteConfig&) = delete;
    FirebaseRemoteConfig& operator=(const FirebaseRemoteConfig&) = delete;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

}  // namespace engine::standin::firebase
