#pragma once
// Where the player left the window: its position and size in points and whether it was
// fullscreen, kept in the config folder ("window.json") so the next run opens the same way.
// A missing or damaged file gives nothing (the window opens centred at its default size).

#include <optional>
#include <string>

namespace engine {

struct WindowPlacement {
    int x = 0, y = 0;          ///< top-left corner, points
    int width = 1280, height = 720;
    bool fullscreen = false;

    /// The bounds a stored placement must keep to be used.
    static constexpr int kMinSize = 320, kMaxSize = 16384, kMaxOffset = 32768;
    bool operator==(const WindowPlacement&) const = default;
};

/// The placement stored at `path`; nullopt (logged when the file is there but unusable) otherwise.
std::optional<WindowPlacement> ReadWindowPlacement(const std::string& path);
/// Stores `placement` at `path`; false (logged) when it cannot be written.
bool WriteWindowPlacement(const std::string& path, const WindowPlacement& placement);

}  // namespace engine
