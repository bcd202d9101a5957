#pragma once
// Pointer and key state for one frame, fed by the backend. Positions are in design pixels
// (1920x1080, origin top-left, y down). The backend calls BeginFrame once per frame before it
// delivers that frame's events; the game queries during the frame. Main-thread only.
// There is one pointer: a mouse's left button or the first touch. Button index 0 is that pointer.

#include "engine/core/Math.h"

#include <functional>

namespace engine {

/// One call the backend (or a script, or the bot) made into Input, as a listener sees it.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    Vector2 position;  ///< design pixels (pointer events)
    int key = 0;       ///< SDL keycode (key events)
};

class Input {
public:
    /// Backend: starts a frame, clearing the pressed-this-frame and released-this-frame flags.
    static void BeginFrame();
    /// Backend: the pointer went down at `position`.
    static void PointerDown(Vector2 position);
    /// Backend: the pointer went up at `position`; ignored when it was not down.
    static void PointerUp(Vector2 position);
    /// Backend: the pointer moved (pressed or not).
    static void PointerMove(Vector2 position);
    /// Backend: a key (an SDL keycode) went down; a repeat of a held key is ignored.
    static void KeyDown(int keycode);
    /// Backend: a key went up.
    static void KeyUp(int keycode);

    /// True in the frame the pointer went down (button 0 only).
    static bool GetMouseButtonDown(int button);
    /// True in the frame the pointer went up, also when it went down in that same frame.
    static bool GetMouseButtonUp(int button);
    /// True while the pointer is held down.
    static bool GetMouseButton(int button);
    /// The last known pointer position in design pixels.
    static Vector2 mousePosition();
    /// Touches this frame: 1 while the pointer is down or in a frame it went down or up, else 0.
    static int touchCount();
    /// True in a frame where any key or the pointer went down.
    static bool anyKeyDown();
    /// True in the frame `keycode` went down.
    static bool GetKeyDown(int keycode);
    /// True while `keycode` is held.
    static bool GetKey(int keycode);

    /// Forgets every pressed key and the pointer (scene loads, tests). Keeps the listener.
    static void Reset();

    /// Called with every input that changes the state: a press, an accepted release, a move, a
    /// new key press and a key release (a release without its press and a held key's repeat are
    /// left out). One listener at a time; an empty function removes it. The input recorder.
    static void SetListener(std::function<void(const InputEvent&)> listener);
};

}  // namespace engine
