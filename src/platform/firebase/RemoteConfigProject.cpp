#include "platform/firebase/FirebaseRemoteConfig.h"

// The project text's reader, apart from the fetching machinery: it reads outside text, and the
// fuzzing build instruments it on its own.

#include "engine/app/JsonErrors.h"
#include "engine/app/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::standin::firebase {
namespace {

// Copying and dumping JSON recurse; a configuration has no business nesting deeper than this.
constexpr int kMaxDepth = 64;

struct TooDeep {};

using Values = std::map<std::string, std::string>;

}  // namespace

std::optional<std::map<std::string, std::string>> FirebaseRemoteConfig::ParseProject(const std::string& path,
                                                                                  std::string_view text,
                                                                                  std::string& error) {
    Values values;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const nlohmann::json::parse_error& e) {
        error = fmt::format("{} does not parse at {}: {}", path, JsonErrorPosition(text, e.byte), JsonErrorReason(e));
        return std::nullopt;
    } catch (const TooDeep&) {
        error = fmt::format("{} nests deeper than {} levels", path, kMaxDepth);
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {
        error = fmt::format("{} holds a number too large to read", path);
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = fmt::format("{} holds a JSON {}, not an object of parameters", path, parsed.type_name());
        return std::nullopt;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_null()) {
            Log::Warning("remote config {}: \"{}\" is null; left out", path, key);
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            // Numbers, booleans, objects and arrays: the service keeps their JSON text.
            values[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return values;
}

}  // namespace engine::standin::firebase
