#pragma once
// Renders draw lists with no window: SDL's software renderer onto a surface of our own, which
// can be read back pixel by pixel or written as a PNG. The design area is letterboxed into
// the surface exactly as into a window.

#include "engine/core/Math.h"
#include "platform/sdl/SdlRenderer.h"

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class DrawList;
class FontLibrary;
class SpriteLibrary;

class OffscreenTarget {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    /// A `width` x `height` pixel target. Throws std::runtime_error with SDL's reason when the
    /// surface or the software renderer cannot be made (e.g. a size of 0).
    OffscreenTarget(SpriteLibrary& sprites, FontLibrary& fonts, int width = kDefaultWidth,
                    int height = kDefaultHeight);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Clears to `background` (bars included) and draws `list`.
    void Render(const DrawList& list, Color background = Color::Black());
    /// Writes the current picture as a PNG (folders created). False, with an error line naming
    /// the path and the reason, when it cannot be written.
    bool SavePng(const std::string& path) const;

    /// The colour of output pixel (x, y); transparent black outside the surface.
    Color PixelAt(int x, int y) const;
    /// The colour at a design-pixel position, through the letterbox.
    Color PixelAtDesign(Vector2 designPx) const;

    /// Size of the picture in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// The drawer (stats, cache budget, inline sprites).
    SdlRenderer& Renderer() { return *m_drawer; }
    /// The ARGB8888 pixels drawn into.
    SDL_Surface* Surface() const { return m_surface; }

private:
    int m_width;
    int m_height;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderer> m_drawer;
};

}  // namespace engine
