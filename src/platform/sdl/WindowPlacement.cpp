/*
 * Keeps the window's placement as a small JSON object. Reading is all or nothing: the five fields
 * must each be present, of the right type and, for the numbers, in range before one is copied out.
 * Writing fills a neighbouring ".part" file and then renames it over the real one, so the stored
 * file is replaced in one step, not rewritten in place.
 */
#include "platform/sdl/WindowPlacement.h"

#include "engine/app/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

std::optional<WindowPlacement> ReadWindowPlacement(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path);
    // With exceptions turned off, empty or malformed text parses to a discarded value. That is not
    // an object, so the lookups below come back empty.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    const auto number = [&json](const char* key, int min, int max) -> std::optional<int> {
        if (!json.is_object() || !json.contains(key) || !json[key].is_number_integer()) return std::nullopt;
        // The range is tested on the wide type, before the narrowing cast: a width of 319 is
        // refused, 320 is kept.
        const long long v = json[key].get<long long>();
        if (v < min || v > max) return std::nullopt;
        return static_cast<int>(v);
    };
    WindowPlacement p;
    const auto x = number("x", -WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset);
    const auto y = number("y", -WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset);
    const auto w = number("width", WindowPlacement::kMinSize, WindowPlacement::kMaxSize);
    const auto h = number("height", WindowPlacement::kMinSize, WindowPlacement::kMaxSize);
    if (!x || !y || !w || !h || !json.contains("fullscreen") || !json["fullscreen"].is_boolean()) {
        Log::Warning("{}: not a usable window placement; the window opens at its default place", path);
        return std::nullopt;
    }
    p.x = *x;
    p.y = *y;
    p.width = *w;
    p.height = *h;
    p.fullscreen = json["fullscreen"].get<bool>();
    return p;
}

bool WriteWindowPlacement(const std::string& path, const WindowPlacement& p) {
    const nlohmann::json json = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height},
                                 {"fullscreen", p.fullscreen}};
    std::error_code ec;
    // An error here is not looked at: without the folder the stream below fails to open, and that
    // is what gets logged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << json.dump(2) << "\n";
        if (!out) {
            Log::Warning("{}: cannot store the window placement", path);
            return false;
        }
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        Log::Warning("{}: cannot store the window placement: {}", path, ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
