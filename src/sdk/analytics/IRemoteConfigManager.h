#pragma once
// Typed configuration values by key that a remote project can change without a new build, with
// in-app defaults for every key. Main thread only.

#include "engine/async/Task.h"
#include "sdk/ServiceAttribute.h"

#include <cstdint>
#include <string>

namespace Ambrix {

class IRemoteConfigManager {
public:
    virtual ~IRemoteConfigManager() = default;

    /// Starts the remote side once; completes when it has answered or after `timeOut` seconds,
    /// whichever is first. Later calls return the first task. Never fails.
    virtual engine::Task<void> Initialize(float timeOut) = 0;
    /// Fetches and activates the newest remote values; true when that worked.
    virtual engine::Task<bool> ForceFetch() = 0;
    /// The bool under `key`.
    virtual bool GetBool(const std::string& key) = 0;
    /// The integer under `key`, widened to 64 bits.
    virtual std::int64_t GetLong(const std::string& key) = 0;
    /// The number under `key`, widened to double.
    virtual double GetDouble(const std::string& key) = 0;
    /// The text under `key`.
    virtual std::string GetString(const std::string& key) = 0;
};

}  // namespace Ambrix

AMBRIX_SERVICE_TYPE(Ambrix::IRemoteConfigManager);
