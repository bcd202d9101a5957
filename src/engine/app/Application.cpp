/*
 * Holds the process-wide settings of the running program in one static AppState and serves them
 * through Application's static methods. ConfigurePaths works out the four folders together, from
 * the given overrides, the environment or fallbacks; a path getter calls it first if nobody has.
 * Working out a path creates no folder: CreatePathFolders does that separately. Links pass
 * IsAllowedUrl before they reach the installed opener or, without one, SDL.
 */
#include "engine/app/Application.h"

#include "engine/app/Log.h"

#include <SDL.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef REEFSHOT_VERSION
#define REEFSHOT_VERSION "0.1.0"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "reefshot";

// The initial values are also what Reset restores, because it assigns a fresh AppState; a new
// field is therefore reset without further code.
struct AppState {
    std::string fatalError;
    bool pathsConfigured = false;
    std::string dataPath, configPath, statePath, assetsPath;
    int targetFrameRate = 60;
    bool runInBackground = true;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<bool(const std::string&)> opener;
    std::string lastOpenedUrl;
    bool playing = true;
};

// Built on the first call, so it is ready even when another static object's constructor asks for
// it.
AppState& State() {
    static AppState state;
    return state;
}

// A folder name without a trailing separator, so that joined paths read cleanly in logs.
std::string Clean(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // "/srv/save/" has an empty filename after normalising, and its parent is "/srv/save". The
    // root "/" is its own parent and stays as it is.
    if (n.has_parent_path() && n.filename().empty()) n = n.parent_path();
    return n.string();
}

std::string AbsoluteFolder(const std::string& dir) {
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    // Made absolute at once, so a later change of the working directory does not move the folder.
    // If that fails the given text is kept.
    return Clean(ec ? fs::path(dir) : abs);
}

fs::path HomeFolder() {
    // An unset, empty or relative HOME is passed over in favour of the password database.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // tested. pw_dir points into buffer; the return copies it into a path before buffer goes away.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    Log::Warning("no home folder is known; keeping data under {}", (ec ? fs::path("/tmp") : tmp).string());
    return ec ? fs::path("/tmp") : tmp;
}

// The XDG rule: the variable when it holds an absolute path, otherwise the fallback under $HOME.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    // With XDG_DATA_HOME=/srv/d the result is /srv/d/reefshot. A relative value counts as unset.
    if (value && value[0] == '/') return Clean(fs::path(value) / kAppFolder);
    return Clean(HomeFolder() / fallbackUnderHome / kAppFolder);
}

std::string ExecutableFolder() {
    std::error_code ec;
    // The link names the binary itself, whatever folder the program was started from. If it cannot
    // be read, the working directory stands in, and "." after that.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        fs::path cwd = fs::current_path(ec);
        return ec ? std::string(".") : cwd.string();
    }
    return exe.parent_path().string();
}

/// Beside the binary in a build folder; <prefix>/share/reefshot/assets for <prefix>/bin/reefshot
/// once installed, wherever the prefix is.
std::string DefaultAssetsFolder() {
    const fs::path exe = ExecutableFolder();
    std::error_code ec;
    if (fs::is_directory(exe / "assets", ec)) return Clean(exe / "assets");
    // For a binary in /opt/game/bin the parent is /opt/game, giving
    // /opt/game/share/reefshot/assets.
    const fs::path installed = exe.parent_path() / "share" / "reefshot" / "assets";
    if (fs::is_directory(installed, ec)) return Clean(installed);
    // Neither folder exists: the first candidate is returned all the same, so callers get a path
    // that may not be there.
    return Clean(exe / "assets");
}

void EnsureConfigured() {
    if (!State().pathsConfigured) Application::ConfigurePaths();
}

// Links come from configuration and remote data: show them in logs without their control bytes.
std::string Printable(std::string_view text) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up compare as large numbers and format as two hex digits.
    // A newline comes out as \x0a, while a space is kept.
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == "dummy";
}

bool SdlOpenUrl(const std::string& url) {
    // A headless run has nobody to look at a browser; a stray test must not start one either.
    if (IsHeadless()) {
        Log::Info("headless run: not opening {}", url);
        // Reported as success, so callers behave as they would with a browser present.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::string Application::version() { return REEFSHOT_VERSION; }

std::string Application::platform() { return "desktop"; }

void Application::ConfigurePaths(std::optional<std::string> dataDir, std::optional<std::string> assetsDir) {
    AppState& s = State();
    // An empty name is dropped here, which sends it down the same branch as no name at all.
    if (dataDir && dataDir->empty()) {
        Log::Warning("an empty data folder was given; using the standard folders");
        dataDir.reset();
    }
    if (dataDir) {
        s.dataPath = s.configPath = s.statePath = AbsoluteFolder(*dataDir);
    } else {
        s.dataPath = XdgFolder("XDG_DATA_HOME", ".local/share");
        s.configPath = XdgFolder("XDG_CONFIG_HOME", ".config");
        s.statePath = XdgFolder("XDG_STATE_HOME", ".local/state");
    }
    if (assetsDir && !assetsDir->empty()) s.assetsPath = AbsoluteFolder(*assetsDir);
    else s.assetsPath = DefaultAssetsFolder();
    // Set last, once all four paths are filled. A later explicit call works them out again and
    // replaces them.
    s.pathsConfigured = true;
}

std::string Application::persistentDataPath() {
    EnsureConfigured();
    return State().dataPath;
}

std::string Application::configPath() {
    EnsureConfigured();
    return State().configPath;
}

std::string Application::statePath() {
    EnsureConfigured();
    return State().statePath;
}

std::string Application::assetsPath() {
    EnsureConfigured();
    return State().assetsPath;
}

bool Application::CreatePathFolders() {
    EnsureConfigured();
    bool ok = true;
    // Goes on after a failure, so each folder that cannot be made gets its own log line. A folder
    // that already exists is no error, which also covers --data-dir, where all three are the same.
    for (const std::string& dir : {State().dataPath, State().configPath, State().statePath}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            Log::Error("cannot create the folder {}: {}", dir, ec.message());
            ok = false;
        }
    }
    return ok;
}

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

bool Application::runInBackground() { return State().runInBackground; }

void Application::SetRunInBackground(bool run) { State().runInBackground = run; }

NetworkReachability Application::internetReachability() { return State().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

bool Application::IsAllowedUrl(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;  // whitespace, control bytes, DEL, raw non-ASCII
    if (StartsWithNoCase(url, "https://")) {
        std::string_view rest = url.substr(8);
        size_t hostEnd = rest.find_first_of("/?#");
        return hostEnd != 0 && !rest.empty();
    }
    if (StartsWithNoCase(url, "mailto:")) return url.size() > 7;
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("refused to open \"{}\": only https: and mailto: links without spaces or control characters are opened",
                     Printable(url));
        return false;
    }
    AppState& s = State();
    // Recorded before the opener runs, so the link is kept even when opening it fails.
    s.lastOpenedUrl = url;
    return s.opener ? s.opener(url) : SdlOpenUrl(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { State().opener = std::move(opener); }

std::string Application::LastOpenedUrl() { return State().lastOpenedUrl; }

bool Application::isPlaying() { return State().playing; }

void Application::ReportFatalError(const std::string& message) {
    AppState& s = State();
    if (!s.fatalError.empty()) return;
    // An empty message is replaced, because an empty fatalError means that nothing was reported.
    s.fatalError = message.empty() ? std::string("fatal error") : message;
}

// The reference points into the shared state, so its text changes with a later report or Reset;
// copy it to keep it.
const std::string& Application::FatalError() { return State().fatalError; }

void Application::SetPlaying(bool playing) { State().playing = playing; }

void Application::Reset() { State() = AppState{}; }

}  // namespace engine
