/*
 * Looks settings up in two JSON objects: in-memory overrides first, then the values read from the
 * settings file. Lookups go through Find, which calls EnsureLoaded, so the file is read on first
 * use and again when its path changes. Load reads the file's bytes, and LoadText parses and checks
 * them. When either reports failure, the file layer is left an empty object and the overrides stay
 * as they are.
 */
#include "engine/app/Settings.h"

#include "engine/app/Application.h"
#include "engine/app/JsonErrors.h"
#include "engine/app/Log.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Copying and dumping JSON recurse; a settings file has no business nesting deeper than this.
constexpr int kMaxDepth = 64;

struct SettingsState {
    std::optional<std::string> loadedFrom;  // the file the values came from, once loaded
    nlohmann::json fileValues = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

struct TooDeep {};


void EnsureLoaded() {
    // If the values came from "/a/settings.json" and the config folder is now "/b", the names
    // differ and the new file is read.
    const auto& loaded = State().loadedFrom;
    if (!loaded || *loaded != Settings::FilePath()) Settings::Load();
}

}  // namespace

std::string Settings::FilePath() { return (fs::path(Application::configPath()) / "settings.json").string(); }

bool Settings::Load() {
    SettingsState& s = State();
    const std::string file = FilePath();
    // Recorded before reading, so a missing or broken file also counts as loaded; otherwise each
    // Get would try it, and log its error, again.
    s.loadedFrom = file;
    s.fileValues = nlohmann::json::object();

    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    if (in.is_open()) buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        Log::Error("cannot read the settings file {}; using the defaults", file);
        return false;
    }
    return LoadText(std::move(buffer).str());
}

bool Settings::LoadText(std::string_view text) {
    SettingsState& s = State();
    const std::string file = FilePath();
    s.loadedFrom = file;
    s.fileValues = nlohmann::json::object();

    nlohmann::json parsed;
    try {
        // The callback sees the depth while parsing, so throwing here stops the parse before a
        // deeper tree is built; returning true keeps the value.
        parsed = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error("settings file {} does not parse at {}: {}; using the defaults", file, JsonErrorPosition(text, e.byte),
                   JsonErrorReason(e));
        return false;
    } catch (const TooDeep&) {
        Log::Error("settings file {} nests deeper than {} levels; using the defaults", file, kMaxDepth);
        return false;
    } catch (const nlohmann::json::out_of_range&) {
        Log::Error("settings file {} holds a number too large to read; using the defaults", file);
        return false;
    }
    if (!parsed.is_object()) {
        Log::Error("settings file {} holds a JSON {}, not an object of settings; using the defaults", file,
                   parsed.type_name());
        return false;
    }
    s.fileValues = std::move(parsed);
    return true;
}

// The pointer leads into the stored JSON, so use it before a later Load or Reset replaces that. A
// key that holds JSON null is still found.
const nlohmann::json* Settings::Find(std::string_view key) {
    EnsureLoaded();
    const SettingsState& s = State();
    for (const nlohmann::json* layer : {&s.overrides, &s.fileValues}) {
        auto it = layer->find(key);
        if (it != layer->end()) return &*it;
    }
    return nullptr;
}

bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

// Needs no load first: Load replaces just the file layer, so an override set earlier survives it.
void Settings::Set(std::string_view key, nlohmann::json value) { State().overrides[std::string(key)] = std::move(value); }

void Settings::Reset() { State() = SettingsState{}; }

void Settings::WarnWrongType(std::string_view key, const nlohmann::json& value) {
    Log::Warning("setting \"{}\" holds a JSON {}, not the type asked for; using its default", key,
                 value.type_name());
}

}  // namespace engine
