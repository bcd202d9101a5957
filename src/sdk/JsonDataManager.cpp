#include "sdk/JsonDataManager.h"

#include "engine/storage/PlayerPrefs.h"

namespace Ambrix {

engine::Task<void> JsonDataManager::Initialize() {
    return engine::Task<void>::CompletedTask();
}

nlohmann::json JsonDataManager::ParseBounded(std::string_view text) {
    // The reader itself is iterative; the guard keeps later copies and dumps shallow.
    nlohmann::json::parser_callback_t guard = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= MaxDepth) {
            throw nlohmann::json::parse_error::create(
                101, 0, "JSON nested deeper than " + std::to_string(MaxDepth) + " levels", nullptr);
        }
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), guard);
}

std::optional<nlohmann::json> JsonDataManager::GetValue(const std::string& key) {
    std::string text = engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    return ParseBounded(text);
}

void JsonDataManager::SetValue(const std::string& key, const nlohmann::json& value) {
    engine::PlayerPrefs::SetString(key, value.dump());
}

}  // namespace Ambrix
