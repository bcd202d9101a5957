#pragma once
// Facts about the running program and the few services it asks of the desktop: its folders,
// its frame rate, whether the network is there, and opening a link in the user's browser.
// Everything is static and main-thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Whether the internet can be reached. Desktops have no carrier network, so two states suffice.
enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Application {
public:
    /// The program's version, "major.minor.patch" (REEFSHOT_VERSION when the build defines it).
    static std::string version();
    /// Always "desktop" on this engine.
    static std::string platform();

    /// Resolves the folders from the environment. `dataDir` (the --data-dir option) puts saves,
    /// settings and logs all in that one folder; otherwise they follow the XDG base directories.
    /// `assetsDir` replaces the default `<folder of the executable>/assets`. Creates nothing.
    /// Called implicitly with no overrides the first time a path is asked for.
    static void ConfigurePaths(std::optional<std::string> dataDir = std::nullopt,
                               std::optional<std::string> assetsDir = std::nullopt);
    /// Where saves live: $XDG_DATA_HOME/reefshot (default ~/.local/share/reefshot). Absolute.
    static std::string persistentDataPath();
    /// Where settings files live: $XDG_CONFIG_HOME/reefshot (default ~/.config/reefshot).
    static std::string configPath();
    /// Where logs and the event log go: $XDG_STATE_HOME/reefshot (default ~/.local/state/reefshot).
    static std::string statePath();
    /// The shipped assets folder. Absolute.
    static std::string assetsPath();
    /// Creates the data, config and state folders if missing; false (logged) when one cannot be made.
    static bool CreatePathFolders();

    /// Frames per second the frame driver aims for; 60 by default, -1 or 0 means "as fast as allowed".
    static int targetFrameRate();
    /// Sets the frame rate the frame driver aims for (read each frame).
    static void SetTargetFrameRate(int framesPerSecond);
    /// Whether the game keeps running while its window is hidden or unfocused (true by default);
    /// false: the frame driver stops stepping it until the window is back.
    static bool runInBackground();
    static void SetRunInBackground(bool run);

    /// Reachable by default; the backend or a test changes it.
    static NetworkReachability internetReachability();
    /// Backend or test: what internetReachability() answers from now on.
    static void SetInternetReachability(NetworkReachability reachability);

    /// Opens an https: or mailto: link in the user's browser or mail program. Anything else, or a
    /// link holding whitespace, control or non-ASCII bytes, is refused with a warning. Returns
    /// true when the link was handed on and the opener accepted it.
    static bool OpenURL(const std::string& url);
    /// The check OpenURL applies: an https://host... or mailto:address link of printable ASCII.
    static bool IsAllowedUrl(std::string_view url);
    /// Replaces the opener (SDL_OpenURL by default); an empty function restores the default.
    /// Headless hosts and tests install one so that no browser is started.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// The last link that passed the check and was handed to the opener; empty if none yet.
    static std::string LastOpenedUrl();

    /// True while the game runs (the default); the frame driver clears it while shutting down.
    static bool isPlaying();
    /// Frame driver: what isPlaying() answers from now on.
    static void SetPlaying(bool playing);

    /// A fatal error found while running (a configuration text that does not parse). The frame
    /// driver ends the run after the current frame with exit status 1 and `message` as its one
    /// line on stderr, and writes nothing more to the save store. The first report wins.
    static void ReportFatalError(const std::string& message);
    /// The reported fatal error; empty when none.
    static const std::string& FatalError();

    /// Restores frame rate, reachability, opener, last URL and playing flag to their defaults and
    /// forgets the configured paths (tests).
    static void Reset();
};

}  // namespace engine
