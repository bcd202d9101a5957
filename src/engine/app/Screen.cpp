/*
 * Keeps the logical screen's size, dpi and safe area in one static state that the getters read and
 * the backend's setters change.
 */
#include "engine/app/Screen.h"

#include "engine/app/Log.h"

#include <optional>

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDesignWidth;
    int height = Screen::kDesignHeight;
    float dpi = 0;
    std::optional<Rect> safeArea;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() { return State().width; }

int Screen::height() { return State().height; }

float Screen::dpi() { return State().dpi; }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    // With no area set, the rectangle is built from the current size on each call, so it follows
    // SetSize.
    return s.safeArea.value_or(Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height)));
}

void Screen::SetSize(int width, int height) {
    // Both values are checked before either is stored, so a bad pair such as 0x1080 leaves the old
    // size whole.
    if (width <= 0 || height <= 0) {
        Log::Warning("ignored a screen size of {}x{}", width, height);
        return;
    }
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) { State().dpi = dpi > 0 ? dpi : 0; }

void Screen::SetSafeArea(Rect area) { State().safeArea = area; }

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
