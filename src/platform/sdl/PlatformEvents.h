#pragma once
// What the platform reported since the last poll, in arrival order, for the frame driver to
// consume: one pointer (mouse and touch merged, in design pixels), keys, focus, minimise and
// restore, resizes and the request to close.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class PlatformEventType : uint8_t {
    PointerDown,     ///< the pointer went down at `position`
    PointerMove,     ///< the pointer moved to `position` (pressed or hovering)
    PointerUp,       ///< the pointer was released at `position` (`cancelled` when focus was lost)
    KeyDown,         ///< `key` pressed (`repeat` while held)
    KeyUp,           ///< `key` released
    FocusLost,
    FocusGained,
    Minimized,       ///< hidden: minimised, or sent to the background on a phone
    Restored,        ///< shown again after Minimized
    Resized,         ///< the output size changed (the design area is letterboxed again)
    RenderReset,     ///< the renderer lost its textures; they are made again on the next draw
    CloseRequested,  ///< the window was closed or the program asked to quit
};

enum class PointerSource : uint8_t { Mouse, Touch };

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::PointerMove;
    Vector2 position;                 ///< design pixels (pointer events)
    PointerSource source = PointerSource::Mouse;
    int key = 0;                      ///< SDL_Keycode (key events)
    bool repeat = false;              ///< key events: auto-repeat of a held key
    bool cancelled = false;           ///< PointerUp: released because focus was lost, not by the user
    uint32_t timestampMs = 0;         ///< SDL ticks when it happened
};

struct PlatformEvents {
    std::vector<PlatformEvent> events;  ///< since the last Clear, oldest first
    bool closeRequested = false;        ///< sticky until Clear
    bool pointerDown = false;           ///< pointer state after the last event
    Vector2 pointerPosition;            ///< design pixels, after the last event

    /// Forgets the events (keeps the pointer state and capacity). Call once per frame.
    void Clear() {
        events.clear();
        closeRequested = false;
    }
};

}  // namespace engine
