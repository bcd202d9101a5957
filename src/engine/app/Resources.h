#pragma once
// Read-only access to the shipped assets under Application::assetsPath(). Asset paths are
// relative, with '/' separators ("Data/fish_config_v2"); a path that is absolute or holds a ".."
// part is refused, so data can never reach outside the assets folder. Main-thread only.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A required asset is missing, unreadable, or its path was refused. what() names the file.
class MissingAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    /// The text of `<assetsPath>/<path>`, with ".json" added when the file name has no extension.
    /// nullopt with a warning naming the full file when it is missing or unreadable; nullopt with
    /// an error when the path is refused.
    static std::optional<std::string> LoadText(std::string_view path);
    /// LoadText for an asset the game cannot run without: throws MissingAssetError instead.
    static std::string RequireText(std::string_view path);
    /// True when LoadText(path) would find a regular file. Refused paths are not there.
    static bool Exists(std::string_view path);
    /// The full file name of an asset, exactly as given (no suffix added); nullopt when refused.
    /// For loaders of other kinds of asset (pictures, sounds).
    static std::optional<std::string> FullPath(std::string_view path);
};

}  // namespace engine
