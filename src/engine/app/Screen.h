#pragma once
// The logical screen the game draws on. The game renders at a fixed 1920x1080 design resolution
// and the backend letterboxes it into the window, so width and height are that size unless a
// backend says otherwise. Main-thread only.

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static constexpr int kDesignWidth = 1920;
    static constexpr int kDesignHeight = 1080;

    /// Logical render width in pixels (1920 by default).
    static int width();
    /// Logical render height in pixels (1080 by default).
    static int height();
    /// Dots per inch of the display; 0 when the display reports none (the default).
    static float dpi();
    /// The part of the screen clear of notches and rounded corners, in logical pixels (origin
    /// top-left). The whole screen unless a backend set one.
    static Rect safeArea();

    /// Backend: the logical size; ignored (logged) when not positive.
    static void SetSize(int width, int height);
    /// Backend: the display's dots per inch; 0 or less means the display reports none.
    static void SetDpi(float dpi);
    /// Backend: the safe area; it then no longer follows SetSize.
    static void SetSafeArea(Rect area);
    /// Back to 1920x1080, no dpi, full-screen safe area (tests).
    static void Reset();
};

}  // namespace engine
