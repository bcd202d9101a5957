#pragma once
// The key-value store over the engine's preferences: each value is stored as JSON text under
// the key itself. Main-thread only.

#include "sdk/IDataManager.h"
#include "sdk/InterfaceList.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Ambrix {

class JsonDataManager : public IDataManager {
public:
    using Interfaces = InterfaceList<IDataManager>;

    /// Deepest nesting accepted from storage (copies and dumps of JSON recurse).
    static constexpr int MaxDepth = 64;

    JsonDataManager() = default;

    /// Completes at once: the preferences store is always there.
    engine::Task<void> Initialize() override;
    /// The parsed text under `key`; nullopt when the key is absent or its text is empty. Text
    /// that is not JSON, or nests deeper than MaxDepth, throws nlohmann::json::parse_error.
    std::optional<nlohmann::json> GetValue(const std::string& key) override;
    /// Stores the JSON text of `value` under `key` (committed with the next PlayerPrefs::Save).
    /// A value holding a NaN or an infinity is refused with a warning; the stored text stays.
    void SetValue(const std::string& key, const nlohmann::json& value) override;

    /// Parses `text` as JSON no deeper than MaxDepth; throws nlohmann::json::parse_error.
    static nlohmann::json ParseBounded(std::string_view text);
    /// False when `value` holds a NaN or an infinity at any depth.
    static bool IsFinite(const nlohmann::json& value);
};

}  // namespace Ambrix
