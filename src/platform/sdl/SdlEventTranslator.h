#pragma once
// Turns SDL events into PlatformEvents. Mouse and touch become one pointer: the first finger
// down (or the left mouse button) owns it until released; other fingers are ignored. SDL also
// mirrors every touch as a mouse event (which == SDL_TOUCH_MOUSEID) and may mirror the mouse as
// touches (touchId == SDL_MOUSE_TOUCHID); those copies are dropped so each press counts once.
//
// Game controllers (SDL's game-controller interface) arrive as the keys they stand for, so the
// game has one set of bindings (PadButtonKey).
//
// Positions: with SDL_RenderSetLogicalSize in force, SDL's renderer already maps mouse events to
// logical (design) pixels and finger events to 0..1 across the letterboxed design area, so the
// translator takes mouse positions as they come and scales finger positions by the design size.
// Drawing onto the window surface there is no renderer to do that: the window gives a
// WindowMapping (kept current across resizes) and positions are mapped through it instead.

#include "engine/render/Letterbox.h"
#include "platform/sdl/PlatformEvents.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace engine {

/// How raw window positions reach design pixels when no renderer maps them.
struct WindowMapping {
    Letterbox box;                    ///< the design area in the output (drawable pixels)
    Vector2 windowSize;               ///< window points
    Vector2 outputSize;               ///< drawable pixels

    /// A mouse position in window points, in design pixels (outside 0..design in the bars).
    Vector2 MouseToDesign(Vector2 windowPoint) const { return box.WindowToDesign(windowPoint, windowSize, outputSize); }
    /// A finger position in 0..1 across the whole window, in design pixels.
    Vector2 FingerToDesign(Vector2 unit) const { return MouseToDesign({unit.x * windowSize.x, unit.y * windowSize.y}); }
};

class SdlEventTranslator {
public:
    /// `designSize` is what finger positions in 0..1 are scaled by.
    explicit SdlEventTranslator(Vector2 designSize = {1920, 1080}) : m_design(designSize) {}

    /// Appends what `event` means to `out`; false when it means nothing to the game.
    bool Translate(const SDL_Event& event, PlatformEvents& out);
    /// Releases a held pointer as cancelled (focus lost mid-press), so nothing stays pressed.
    void CancelPointer(PlatformEvents& out, uint32_t timestampMs);
    /// Maps positions through `mapping` from now on (no renderer's logical size in force);
    /// nullopt takes them as a renderer has already mapped them.
    void SetWindowMapping(std::optional<WindowMapping> mapping) { m_window = mapping; }
    /// The key a game controller button stands for (0: none): south fires (Space), the
    /// shoulders switch cannons (Q/E), west/north/east use the items (1/2/3), the D-pad aims
    /// (Left/Right), Start and Back pause (Escape). The left stick's x axis is Left/Right too.
    static int PadButtonKey(int button);
    /// How far the stick must lean (of 32767) before it counts as an arrow key.
    static constexpr int kStickDeadZone = 12000;

    /// True between a pointer's press and its release.
    bool PointerHeld() const { return m_mouseDown || m_fingerDown; }

private:
    void EmitPointer(PlatformEvents& out, PlatformEventType type, Vector2 position, PointerSource source,
                     uint32_t timestampMs);

    Vector2 MousePosition(int x, int y) const;
    Vector2 FingerPosition(float x, float y) const;

    Vector2 m_design;
    std::optional<WindowMapping> m_window;
    bool m_mouseDown = false;
    bool m_fingerDown = false;
    int64_t m_finger = 0;
    Vector2 m_position;
    PointerSource m_source = PointerSource::Mouse;
    /// The left stick as an arrow key: -1 left, 0 centred, 1 right.
    int m_stick = 0;
};

}  // namespace engine
