#pragma once
// Writes what reaches engine::Input in the input-script format (engine/app/InputScript.h), so a
// session can be played again with --input: a header with the run's seed, clock and the other
// settings a replay needs (RecordingHeader), then one
// line per press, release, move and key press, stamped with the time of the frame it went
// into, and an 'end' line with the run's last frame time. Positions are written in the
// script's 1280 x 720 screen, exactly enough to read back to the same design pixel; points in
// the window's letterbox bars are kept at the screen's edge. Moves within one frame collapse to
// the last (the frame sees only where the pointer ended up); key releases are not written (a
// script's key is a press). Main-thread only; one recorder at a time.

#include "engine/app/Input.h"
#include "engine/app/WallClock.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace engine {

/// What a replay needs to know of the run besides its input.
struct RecordingHeader {
    uint64_t seed = 1;
    WallClock::TimePoint clock{};
    std::string language;  ///< "en" or "vi"; empty: not written
    std::string ads;       ///< ad network settings text; empty: not written
    std::string scene;     ///< empty: not written
};

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates `path` (replacing it), writes the header and starts listening to Input. Returns
    /// an error message when the file cannot be written, else an empty string.
    std::string Open(const std::string& path, const RecordingHeader& header);
    /// The time stamp of what reaches Input from now on: the time of the frame about to run.
    void SetFrameTime(double seconds) { m_frameTime = seconds; }
    /// Writes the 'end' line at `lastFrameTime`, stops listening and closes the file. Returns
    /// false when the file could not be written completely. Does nothing the second time.
    bool Finish(double lastFrameTime);
    bool IsOpen() const { return m_out.is_open(); }

private:
    void OnInput(const InputEvent& e);
    void WritePendingMove();
    void Write(double time, const char* verb, Vector2 design);

    std::ofstream m_out;
    std::string m_path;
    double m_frameTime = 0;
    std::optional<std::pair<double, Vector2>> m_pendingMove;
};

}  // namespace engine
