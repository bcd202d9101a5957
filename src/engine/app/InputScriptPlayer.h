#pragma once
// Plays an input script into engine::Input, the same door the window's events come through, so
// the event system, blockers and the pointer-over-interface test treat it as a player's input.
// The frame driver calls Deliver once per frame, before the frame runs, with the time that
// frame will have; an event is due in the first frame whose time reaches it. A tap is a press
// in its frame and a release in the next (so per-frame polls see the press), a key likewise.
// Main-thread only.

#include "engine/app/InputScript.h"

#include <string>
#include <vector>

namespace engine {

class InputScriptPlayer {
public:
    /// How early an event may be taken: frame times are sums of steps and miss 1.5 by a hair.
    static constexpr double kTimeTolerance = 1e-4;

    explicit InputScriptPlayer(InputScript script);

    /// What the frame driver does once the frame has run.
    struct AfterFrame {
        std::vector<std::string> shots;  ///< pictures to take, as paths to write
        bool end = false;                ///< the script's 'end' came: stop after this frame
    };
    /// Delivers the releases of the last frame's taps and keys, then every event due by
    /// `frameTime`, in order.
    AfterFrame Deliver(double frameTime);
    /// True once every event has been delivered (and no release is waiting).
    bool Done() const { return m_next >= m_script.events.size() && m_releases.empty(); }
    const InputScript& script() const { return m_script; }

private:
    InputScript m_script;
    size_t m_next = 0;
    std::vector<ScriptEvent> m_releases;
};

}  // namespace engine
