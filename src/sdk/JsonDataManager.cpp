#include "sdk/JsonDataManager.h"

#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <cmath>
#include <vector>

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

bool JsonDataManager::IsFinite(const nlohmann::json& value) {
    // Iterative: a caller's value may nest deeply.
    std::vector<const nlohmann::json*> open{&value};
    while (!open.empty()) {
        const nlohmann::json* v = open.back();
        open.pop_back();
        if (v->is_number_float() && !std::isfinite(v->get<double>())) return false;
        if (v->is_structured())
            for (const nlohmann::json& child : *v) open.push_back(&child);
    }
    return true;
}

void JsonDataManager::SetValue(const std::string& key, const nlohmann::json& value) {
    // JSON has no NaN or infinity: the text would hold null, and every later read would fail.
    if (!IsFinite(value)) {
        engine::Log::Warning("[Ambrix] Not storing \"{}\": it holds a number that is not finite; the stored "
                             "value stays",
                             key);
        return;
    }
    engine::PlayerPrefs::SetString(key, value.dump());
}

}  // namespace Ambrix
