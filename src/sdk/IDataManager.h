#pragma once
// The SDK's typed key-value store. Values are kept as JSON (nlohmann-json's to_json/from_json of
// T decide the shape: objects by member name, lists as arrays). C++ has no virtual templates, so
// Get and Set are typed templates over a virtual core of JSON values.

#include "engine/async/Task.h"
#include "sdk/ServiceAttribute.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Ambrix {

class IDataManager {
public:
    virtual ~IDataManager() = default;

    /// Makes the store ready; Get and Set are for use after it completes.
    virtual engine::Task<void> Initialize() = 0;

    /// The value stored under `key` as a T; `defaultValue` when nothing is stored. A stored
    /// value that is not valid JSON, or not JSON of a T, throws nlohmann::json::exception.
    template <class T>
    T Get(const std::string& key, T defaultValue) {
        std::optional<nlohmann::json> stored = GetValue(key);
        if (!stored) return defaultValue;
        return stored->template get<T>();
    }

    /// Stores `value` under `key`, replacing what was there.
    template <class T>
    void Set(const std::string& key, const T& value) {
        SetValue(key, nlohmann::json(value));
    }

    /// The JSON value under `key`; nullopt when nothing is stored. Throws
    /// nlohmann::json::exception when the stored text is not valid JSON.
    virtual std::optional<nlohmann::json> GetValue(const std::string& key) = 0;
    /// Stores `value` under `key`.
    virtual void SetValue(const std::string& key, const nlohmann::json& value) = 0;
};

}  // namespace Ambrix

AMBRIX_SERVICE_TYPE(Ambrix::IDataManager);
