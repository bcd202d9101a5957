#pragma once
// One source of remote-configuration values as the remote config manager sees it: the local
// defaults or a remote service.

#include "engine/async/Task.h"
#include "sdk/analytics/ParameterMap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ambrix {

/// The in-app defaults: key to value (bool, 32- or 64-bit integer, 32- or 64-bit float, text),
/// shared by the bridges of one manager.
using RemoteConfigDefaults = std::shared_ptr<const ParameterMap>;

class IRemoteConfigBridge {
public:
    virtual ~IRemoteConfigBridge() = default;

    /// Starts the source; true when reads may come to it.
    virtual engine::Task<bool> Initialize() = 0;
    /// Fetches and activates the newest values; true when that worked.
    virtual engine::Task<bool> ForceFetch() = 0;
    /// The bool under `key`; may throw for a key it cannot serve as a bool.
    virtual bool GetBool(const std::string& key) = 0;
    /// The integer under `key`; may throw for a key it cannot serve as one.
    virtual std::int64_t GetLong(const std::string& key) = 0;
    /// The number under `key`; may throw for a key it cannot serve as one.
    virtual double GetDouble(const std::string& key) = 0;
    /// The text under `key`; may throw for a key it cannot serve as text.
    virtual std::string GetString(const std::string& key) = 0;
};

}  // namespace Ambrix
