#pragma once
// A script of player input, one event a line at a time in seconds of the run (unscaled game
// time), in screen coordinates of 1280 x 720 (origin top left, y down):
//
//     # seed 7                      header: the run's random seed
//     # clock 2027-01-31T23:59:00   header: the run's wall clock at its start (local time)
//     # lang vi                     header: the text language (en or vi)
//     # ads autoclose=1             header: the stand-in ad network's settings
//     # scene Scenes/MainGame       header: the scene the run starts in
//     1.5 tap 640 360               press and, one frame later, release
//     2.0 down 100 200
//     2.4 move 300 200
//     2.6 up 300 200
//     3.0 key space                 a key press (SDL key names; '_' for a space: left_shift)
//     4.0 shot field.png            a picture of that frame, beside the script
//     20 end                        the run stops after that frame
//
// Other lines starting with '#' are comments, blank lines are skipped, and "# ..." may end an
// event line. Header lines come before the first event. The text comes from outside, so it is
// bounded (line length, line count, file size) and every mistake is reported with its line number.

#include "engine/app/WallClock.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ScriptVerb { Tap, Down, Move, Up, Key, Shot, End };

struct ScriptEvent {
    double time = 0;           ///< seconds of unscaled game time from the start of the run
    ScriptVerb verb = ScriptVerb::Tap;
    Vector2 position;          ///< screen coordinates (pointer verbs)
    Vector2 design;            ///< the same point in design pixels (1920 x 1080)
    int key = 0;               ///< SDL keycode (Key)
    std::string argument;      ///< the key's name (Key) or the picture's relative path (Shot)
    int line = 0;              ///< where it was written
};

struct InputScript {
    /// The script's screen: what its coordinates are measured in.
    static constexpr float kScreenWidth = 1280;
    static constexpr float kScreenHeight = 720;
    /// Limits on what is read.
    static constexpr size_t kMaxLineLength = 1024;
    static constexpr size_t kMaxLines = 1'000'000;
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr double kMaxTime = 10'000'000;

    std::vector<ScriptEvent> events;  ///< in time order
    std::optional<uint64_t> seed;
    std::optional<WallClock::TimePoint> clock;
    std::optional<std::string> language;  ///< "en" or "vi"
    std::optional<std::string> ads;       ///< the ad network's settings text (checked by its reader)
    std::optional<std::string> scene;
    /// The folder pictures are written to: the script's own (empty when parsed from text).
    std::string folder;

    /// Screen coordinates to the engine's design pixels (1920 x 1080), and back.
    static Vector2 ToDesign(Vector2 screen);
    static Vector2 ToScreen(Vector2 design);
};

struct InputScriptLoad {
    bool ok = false;
    std::string error;  ///< "line 4: ..." or what kept the file from being read
    InputScript script;
};

/// Reads a script from text.
InputScriptLoad ParseInputScript(std::string_view text);
/// Reads the script file at `path`; its folder becomes the script's picture folder.
InputScriptLoad LoadInputScript(const std::string& path);

/// How a number is written in a script: times with up to six decimals, coordinates in their
/// shortest exact form (so a recorded position reads back to the same design pixel).
std::string FormatScriptTime(double seconds);
std::string FormatScriptCoordinate(double value);
/// The script name of an SDL keycode ("space", "left_shift"); empty when it has none.
std::string ScriptKeyName(int keycode);

}  // namespace engine
