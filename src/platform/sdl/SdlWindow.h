#pragma once
// The game's window: resizable, high-DPI aware, the design area letterboxed to 16:9 inside it,
// F11 toggling borderless fullscreen, presented with vsync. Owns the SDL window, its renderer
// and the SdlRenderer that draws into it; PollEvents feeds the frame driver.
//
// Without an accelerated renderer there is no SDL_Renderer at all: every frame is drawn by the
// SdlRenderer's software canvas straight onto the window's own surface and shown with
// SDL_UpdateWindowSurface. SDL's software renderer would keep a second copy of every image as
// a texture and rebuild each rotated sprite on every draw; the canvas does neither.

#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"
#include "platform/sdl/PlatformEvents.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/WindowPlacement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class DrawList;
class FontLibrary;
class SdlRenderer;
class SpriteLibrary;

/// How the window opens.
struct WindowOptions {
    std::string title = "Reefshot";
    int width = 1280;                 ///< window points
    int height = 720;                 ///< window points
    bool fullscreen = false;          ///< start in borderless fullscreen
    std::optional<Vector2> position;  ///< top-left corner in points; none: centred
    bool vsync = true;                ///< on the software surface: Present paces to the display rate
};

class SdlWindow {
public:
    /// Opens the window (starting SDL video if nobody has). Throws std::runtime_error with SDL's
    /// reason when there is no display or no renderer can be made.
    SdlWindow(const WindowOptions& options, SpriteLibrary& sprites, FontLibrary& fonts);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Drains SDL's queue into `out` (appending). Handles F11 (fullscreen) and render resets
    /// itself; the F11 key is still reported.
    void PollEvents(PlatformEvents& out);
    /// Clears to `background` and draws `list` (not yet shown).
    void Render(const DrawList& list, Color background = Color::Black());
    /// Shows what was rendered (waits for vsync when enabled).
    void Present();

    /// Enters or leaves borderless fullscreen (a refusal is logged).
    void SetFullscreen(bool fullscreen);
    /// What F11 does.
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    /// True in borderless fullscreen.
    bool IsFullscreen() const;

    /// Drawable size in pixels (larger than WindowSize on high-DPI screens).
    Vector2 OutputSize() const;
    /// Window size in points.
    Vector2 WindowSize() const;
    /// Where the window is and how large, to open it the same way next time; in fullscreen,
    /// the place it had before.
    WindowPlacement Placement() const;
    /// Where the design area lies in the output.
    Letterbox CurrentLetterbox() const;
    /// The pointer's current position in design pixels, asked of SDL directly.
    Vector2 PointerPosition() const;

    /// True when frames are drawn onto the window surface (no accelerated renderer).
    bool DrawsOnSurface() const { return m_renderer == nullptr; }

    /// The drawer of this window (its caches live as long as the window).
    SdlRenderer& Renderer() { return *m_drawer; }
    /// The SDL window.
    SDL_Window* Native() const { return m_window; }

private:
    bool AttachSurface();
    void ReleaseSurfaceView();
    bool SurfaceReplaced() const;
    void UpdatePointerMapping();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;      // null on the software surface path
    std::unique_ptr<SdlRenderer> m_drawer;
    SdlEventTranslator m_translator;
    bool m_ownsVideo = false;
    bool m_ownsControllers = false;
    /// The windowed place, kept while fullscreen.
    WindowPlacement m_windowed;
    // The software surface path: the window surface (SDL's), and the ARGB8888 surface drawn
    // into, which is either a view of the window's pixels or, for other formats, a copy
    // blitted across on Present.
    SDL_Surface* m_windowSurface = nullptr;
    SDL_Surface* m_drawSurface = nullptr;
    bool m_drawIsCopy = false;
    bool m_surfaceStale = false;
    bool m_pace = false;
    uint64_t m_lastPresent = 0;               // performance counter
};

}  // namespace engine
