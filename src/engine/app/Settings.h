#pragma once
// User and account settings from settings.json in the config folder: one JSON object of string
// keys. The file is only ever read; a malformed one is reported once and the defaults apply.
// In-memory overrides (command line, tests) sit above the file. Main-thread only.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    /// `<Application::configPath()>/settings.json`.
    static std::string FilePath();
    /// (Re)reads the file. A missing file is no error. Returns false, after one Log::Error naming
    /// the file and the parse position, when it is malformed; every Get then gives its default.
    /// Get loads by itself the first time and again whenever the config folder has changed.
    static bool Load();
    /// As Load, with `text` read as the file's content; the file itself is not looked at (the
    /// fuzz target feeds the reader from memory). Messages still name the file.
    static bool LoadText(std::string_view text);

    /// The value at `key` converted to T, or `fallback` when absent or of another type (the
    /// latter logs a warning).
    template <class T>
    static T Get(std::string_view key, T fallback) {
        const nlohmann::json* value = Find(key);
        if (!value) return fallback;
        try {
            return value->get<T>();
        } catch (const nlohmann::json::exception&) {
            WarnWrongType(key, *value);
            return fallback;
        }
    }
    /// Text settings with a literal default: Get("store_url", "").
    static std::string Get(std::string_view key, const char* fallback) { return Get<std::string>(key, fallback); }
    /// True when `key` is set, by an override or by the file.
    static bool Has(std::string_view key);

    /// Sets `key` in memory only, above the file; the file is never written.
    static void Set(std::string_view key, nlohmann::json value);
    /// Drops overrides and what was read, so the next Get reads the file again (tests).
    static void Reset();

private:
    static const nlohmann::json* Find(std::string_view key);
    static void WarnWrongType(std::string_view key, const nlohmann::json& value);
};

}  // namespace engine
