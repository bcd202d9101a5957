#pragma once
// What the command line asks of a run. Defaults give a windowed game from the loading scene.

#include "engine/app/InputScript.h"
#include "engine/app/WallClock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct HostOptions {
    bool headless = false;            ///< no window or audio device; fixed step, as fast as it can
    double seconds = -1;              ///< stop after this many simulated seconds; < 0 runs until closed
    double fixedStep = 1.0 / 60.0;    ///< the headless frame length
    std::string scene;                ///< start here instead of the first scene
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    uint64_t seed = 1;
    bool autoplay = false;
    std::string report;               ///< "json" prints the play report at exit
    std::string shotPath;             ///< render the last frame offscreen to this PNG
    int shotWidth = 1280;
    int shotHeight = 720;
    std::string language;             ///< "en" or "vi"; empty keeps the saved choice
    bool mute = false;
    bool fullscreen = false;
    std::string ads;                  ///< stand-in ad network settings, "fill=0.8,latency=0.5"
    bool dumpSave = false;
    /// The wall clock at the start of the run; it runs on with unscaled game time headless and
    /// with real time in a window. Unset: the system clock.
    std::optional<WallClock::TimePoint> clock;
    /// Player input played at its times (--input).
    std::optional<InputScript> input;
    /// Where what reaches the input layer is written as a script (--record); empty: nowhere.
    std::string recordPath;
    /// The ad network settings a replay of the recording needs (its '# ads' header line).
    std::string recordAds;
};

}  // namespace engine
