#pragma once
// The in-app defaults as a remote-configuration source: always ready, nothing to fetch, each
// read the default under its key, of the kind asked for.

#include "sdk/analytics/IRemoteConfigBridge.h"

namespace Ambrix::Internal {

class LocalRemoteConfigBridge : public IRemoteConfigBridge {
public:
    /// Over `defaults` (null: no defaults).
    explicit LocalRemoteConfigBridge(RemoteConfigDefaults defaults);

    /// True at once.
    engine::Task<bool> Initialize() override;
    /// True at once.
    engine::Task<bool> ForceFetch() override;
    /// The default when it is a bool.
    bool GetBool(const std::string& key) override;
    /// The default when it is a 32- or 64-bit integer.
    std::int64_t GetLong(const std::string& key) override;
    /// The default when it is a 32- or 64-bit float.
    double GetDouble(const std::string& key) override;
    /// The default when it is text.
    std::string GetString(const std::string& key) override;
    // A missing key throws std::out_of_range and a value of another kind std::invalid_argument,
    // both naming the key.

private:
    const AnyValue& Find(const std::string& key) const;

    RemoteConfigDefaults _defaults;
};

}  // namespace Ambrix::Internal
