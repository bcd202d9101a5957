// Reefshot: parses the command line and hands the run to the host.

#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/app/IsoDateTime.h"
#include "engine/app/WallClock.h"
#include "data/DataFieldId.h"
#include "data/SaveTransfer.h"
#include "shell/AutoPlayer.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/PlayControls.h"
#include "shell/PlayReport.h"
#include "shell/ServiceManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "platform/admob/AdNetwork.h"
#include "platform/admob/AdNetworkSettings.h"
#include "platform/host/Host.h"
#include "scenes/SceneCatalog.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>
#include <filesystem>
#include <iostream>

namespace {

// Seconds after which the bot's advertisements close themselves.
constexpr double kBotAdCloseSeconds = 1.0;

// Prints the save store of the data folder as one JSON object, key -> value. Reads only: a
// damaged or unreadable store is reported (exit 1) and left exactly as it is.
int DumpSave() {
    const auto path = std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.sqlite";
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::cout << "{}\n";  // nothing saved yet
        return 0;
    }
    engine::PrefsStore store;
    if (!store.OpenReadOnly(path.string())) {
        std::fprintf(stderr, "reefshot: %s\n", store.LastError().c_str());
        return 1;
    }
    std::cout << store.ToJson() << "\n";
    return 0;
}

// The numbers the command line takes, each with its range. A run lasts at most this long: far
// beyond any session, and still an exact count of frames.
constexpr double kMaxRunSeconds = 10'000'000;

// --seconds: a finite number of seconds in [0, kMaxRunSeconds]; "nan" and "1e300" are refused.
std::string CheckRunSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxRunSeconds)
        return fmt::format("{} is not a number of seconds from 0 to {:.0f}", text, kMaxRunSeconds);
    return {};
}

// --seed: a whole number from 0 to 2^64 - 1, written in decimal digits only ("-1" is refused
// rather than read as 2^64 - 1).
std::string CheckSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits || ec != std::errc() || ptr != end)
        return fmt::format("{} is not a whole number from 0 to {}", text, UINT64_MAX);
    return {};
}

// Copies the save store of the data folder to `file` as JSON (--export-save).
int ExportSaveTo(const std::string& file) {
    const auto path = std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.sqlite";
    engine::PrefsStore store;
    // Reads only: exporting never repairs or moves the store.
    if (std::filesystem::exists(path) ? !store.OpenReadOnly(path.string()) : !store.OpenInMemory()) {
        std::fprintf(stderr, "reefshot: --export-save: %s\n", store.LastError().c_str());
        return 1;
    }
    const std::string error = reef::ExportSave(store, file);
    store.Close();
    if (!error.empty()) {
        std::fprintf(stderr, "reefshot: --export-save %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Replaces the save store of the data folder with the checked contents of `file` (--import-save).
int ImportSaveFrom(const std::string& file) {
    const auto path = std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.sqlite";
    engine::PrefsStore store;
    if (!store.Open(path.string())) {
        std::fprintf(stderr, "reefshot: --import-save: %s\n", store.LastError().c_str());
        return 1;
    }
    const std::string error = reef::ImportSave(store, file);
    if (!error.empty()) {
        store.CloseDiscarding();
        std::fprintf(stderr, "reefshot: --import-save %s; nothing was changed\n", error.c_str());
        return 1;
    }
    store.Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Pixel buffers (a decoded picture, its prepared copy) are megabytes each and come and go
    // with the waves; a fixed threshold keeps every one of them in its own mapping, handed back
    // whole when freed, instead of letting the threshold rise after the first one is freed and
    // the later ones fragment the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    CLI::App cli{"Reefshot - an underwater fish-shooting arcade game"};
    engine::HostOptions options;
    std::string dataDir, assetsDir, clockText, inputPath, recordPath, exportPath, importPath;
    cli.add_flag("--headless", options.headless, "no window or audio device; fixed step, as fast as it can");
    cli.add_option("--seconds", options.seconds, "stop after this many simulated seconds")
        ->check(CLI::Validator(CheckRunSeconds, "SECONDS"));
    CLI::Option* sceneOption = cli.add_option("--scene", options.scene, "start in this scene (e.g. Scenes/MainGame)");
    cli.add_option("--data-dir", dataDir, "where the save store, settings and logs go");
    CLI::Option* seedOption =
        cli.add_option("--seed", options.seed, "the random source's seed")->check(CLI::Validator(CheckSeed, "N"));
    cli.add_flag("--autoplay", options.autoplay, "the bot plays (from the menu it taps PLAY first)");
    cli.add_option("--report", options.report, "print the play report at exit")->check(CLI::IsMember({"json"}));
    cli.add_option("--shot", options.shotPath, "render the last frame offscreen to this PNG");
    CLI::Option* languageOption =
        cli.add_option("--lang", options.language, "text language")->check(CLI::IsMember({"en", "vi"}));
    cli.add_flag("--mute", options.mute, "no sound");
    cli.add_flag("--fullscreen", options.fullscreen, "start in fullscreen (F11 toggles)");
    CLI::Option* adsOption =
        cli.add_option("--ads", options.ads, "stand-in ad network settings, e.g. fill=0.8,latency=0.5");
    cli.add_option("--assets", assetsDir, "the shipped assets folder (default: beside the binary)");
    cli.add_flag("--dump-save", options.dumpSave, "print the save store of the data folder as JSON and exit");
    cli.add_option("--export-save", exportPath, "write the save of the data folder to this file as JSON and exit");
    cli.add_option("--import-save", importPath,
                   "replace the save of the data folder with this JSON file (as --export-save writes it) and "
                   "exit; every key and value is checked first, and a bad file changes nothing");
    cli.add_option("--clock", clockText,
                   "start the wall clock at this local date and time, e.g. 2027-01-31T23:59:00 (a Z or +hh:mm "
                   "suffix names the zone); it runs on with game time headless and with real time in a window");
    cli.add_option("--input", inputPath,
                   "play this input script: lines like '1.5 tap 640 360' in 1280x720 screen coordinates "
                   "(tap, down, move, up, key NAME, shot FILE.png beside the script, end); its header lines "
                   "'# seed', '# clock', '# lang', '# ads' and '# scene' apply unless the option is given");
    cli.add_option("--record", recordPath,
                   "write what reaches the input layer (player or bot) to this file as an input script, with "
                   "the run's seed, clock, language, ad settings and scene as header lines; --input plays it again");
    std::string keys = "\nKeys and gamepad:\n";
    for (const reef::PlayControls::Binding& b : reef::PlayControls::Bindings())
        keys += fmt::format("  {:<14}{:<20}{}\n", b.keys, b.pad, b.english);
    keys += "  (the mouse or a finger aims and fires; hold to fire and target lock are in the settings)\n";
    cli.footer(keys);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "reefshot: %s\n\n%s", e.what(), cli.help().c_str());
        return 2;
    }
    if (!dataDir.empty()) options.dataDir = std::filesystem::absolute(dataDir).string();
    if (!assetsDir.empty()) options.assetsDir = std::filesystem::absolute(assetsDir).string();

    // The clock, the script and the recording are checked before anything runs.
    if (!clockText.empty()) {
        const engine::IsoDateTimeParse clock = engine::ParseIsoDateTime(clockText);
        if (!clock.ok) {
            std::fprintf(stderr, "reefshot: --clock %s: %s\n", clockText.c_str(), clock.error.c_str());
            return 2;
        }
        options.clock = clock.time;
    }
    if (!inputPath.empty()) {
        engine::InputScriptLoad script = engine::LoadInputScript(inputPath);
        if (!script.ok) {
            std::fprintf(stderr, "reefshot: --input %s\n", script.error.c_str());
            return 2;
        }
        // A recording replays with nothing but --input: its header brings the seed and clock.
        const engine::InputScript& header = script.script;
        if (header.seed && seedOption->count() == 0) options.seed = *header.seed;
        if (header.clock && !options.clock) options.clock = header.clock;
        if (header.language && languageOption->count() == 0) options.language = *header.language;
        if (header.scene && sceneOption->count() == 0) options.scene = *header.scene;
        if (header.ads && adsOption->count() == 0) {
            const auto parsed = engine::standin::admob::AdNetworkSettings::Parse(*header.ads);
            if (!parsed.ok) {
                std::fprintf(stderr, "reefshot: --input %s: the '# ads' header: %s\n", inputPath.c_str(),
                             parsed.error.c_str());
                return 2;
            }
            options.ads = *header.ads;
        }
        options.input = std::move(script.script);
    }
    if (!recordPath.empty()) {
        options.recordPath = std::filesystem::absolute(recordPath).string();
        // A recording must be replayable: its clock is written down, and the run follows it
        // (from the machine's time now, in whole seconds, when none was asked for).
        if (!options.clock)
            options.clock = std::chrono::floor<std::chrono::seconds>(engine::WallClock::Now());
        // The bot's ads close themselves (nobody taps their close button); a replay has no bot.
        options.recordAds = options.ads;
        if (options.autoplay) {
            engine::Application::ConfigurePaths(options.dataDir, options.assetsDir);
            if (engine::standin::admob::AdNetworkSettings::FromSettings().autoCloseSeconds < 0)
                options.recordAds = "autoclose=" + std::to_string(static_cast<int>(kBotAdCloseSeconds)) +
                                    (options.ads.empty() ? "" : "," + options.ads);
        }
    }

    if (!exportPath.empty() || !importPath.empty()) {
        engine::Application::ConfigurePaths(options.dataDir, options.assetsDir);
        try {
            return !importPath.empty() ? ImportSaveFrom(importPath) : ExportSaveTo(exportPath);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "reefshot: %s\n", e.what());
            return 1;
        }
    }
    if (options.dumpSave) {
        engine::Application::ConfigurePaths(options.dataDir, options.assetsDir);
        try {
            return DumpSave();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "reefshot: %s\n", e.what());
            return 1;
        }
    }

    reef::AutoPlayer::Enabled = options.autoplay;
    reef::AutoPlayer::Seed = options.seed;
    scenes::RegisterAll();
    engine::Host host(options);
    host.onConfigured = [&options] {
        // The stand-in ad network: settings.json first, then --ads on top.
        using engine::standin::admob::AdNetworkSettings;
        AdNetworkSettings base = AdNetworkSettings::FromSettings();
        base.seed = options.seed;
        // Nobody taps the bot's advertisements closed.
        if (options.autoplay && base.autoCloseSeconds < 0) base.autoCloseSeconds = kBotAdCloseSeconds;
        auto parsed = AdNetworkSettings::Parse(options.ads, base);
        if (!parsed.ok) throw std::runtime_error("--ads: " + parsed.error);
        engine::standin::admob::AdNetwork::Shared().SetSettings(parsed.settings);
        // --lang becomes the saved language choice, which the player record loads at start.
        if (!options.language.empty())
            engine::PlayerPrefs::SetString(reef::ToKey(reef::DataFieldId::StoredLanguageCode),
                                           options.language == "vi" ? "vietnamese" : "english");
    };
    host.onStarted = [&options] {
        // A fresh record starts in English; --lang then switches as the language button would.
        if (options.language.empty()) return;
        const std::string wanted = options.language == "vi" ? reef::GameVariables::VIETNAMESE : reef::GameVariables::ENGLISH;
        if (reef::GameVariables::LANGUAGE == wanted) return;
        if (reef::ServiceManager::ServiceAvailable<reef::MainManager>())
            reef::ServiceManager::GetService<reef::MainManager>()->OnBtnChangeLanguage();
        else
            reef::GameVariables::LANGUAGE = wanted;
    };
    host.onShutdown = [&host, &options] {
        // The one line on stdout: the logs go to stderr and the log file.
        if (options.report == "json")
            std::cout << reef::PlayReport::RunReportJson(host.simulatedSeconds()) << std::endl;
    };
    return host.Run(scenes::FirstScene());
}
