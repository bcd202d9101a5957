#pragma once
// Drawing straight into an ARGB8888 surface for the software (offscreen) path. SDL's software
// renderer rotates a sprite by building a rotated copy of it on every call, which makes a frame
// of swimming fish take tens of milliseconds; this canvas instead maps every covered pixel back
// into the image (bilinear, premultiplied alpha) in one pass. Shapes are convex polygons
// covered by pixel centres, so neighbouring pieces that share an edge never overlap or gap.

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

/// Premultiplied ARGB8888 pixels a canvas can sample.
struct CanvasImage {
    const uint32_t* pixels = nullptr;
    int pitch = 0;                    ///< pixels per row
    int width = 0;
    int height = 0;
    bool opaque = false;              ///< every alpha is 255
    int padding = 0;                  ///< rows and columns of edge copies around the pixels that may be read
};

/// Output pixel -> image texel: u = ux*x + uy*y + u0, v = vx*x + vy*y + v0 (texel units,
/// texel i covers [i, i+1)).
struct TexelMap {
    float ux = 1, uy = 0, u0 = 0;
    float vx = 0, vy = 1, v0 = 0;
};

/// The part of an image a draw may sample (so atlas neighbours never bleed in).
struct TexelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< [x0, x1) x [y0, y1)
};

/// A colour multiplier with the 0..255 channels pre-scaled to 0..256 factors.
struct CanvasTint {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    /// From a straight-alpha colour (the rgb factors include the alpha).
    static CanvasTint From(Color c);
    bool IsIdentity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};

class RowWorkers;

class SoftwareCanvas {
public:
    /// Draws into `target`, which must be ARGB8888 and outlive the canvas.
    explicit SoftwareCanvas(SDL_Surface* target);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    /// With `workers`, drawing calls are only recorded, and Flush() draws them all on bands of
    /// rows at once, one band per worker. Every pixel's value depends only on its own row, so
    /// the picture is exactly the one drawing call by call gives. Without workers (the default)
    /// each call draws at once.
    void SetWorkers(RowWorkers* workers);
    /// Draws what was recorded. The images the recorded calls name must stay alive until then.
    void Flush();

    /// Restricts drawing to [x0, x1) x [y0, y1) output pixels (intersected with the surface).
    void SetClip(int x0, int y0, int x1, int y1);
    /// Allows the whole surface again.
    void ResetClip();

    /// Fills the pixels whose centres lie in the rectangle [x0, x1) x [y0, y1) (output pixels).
    void FillRect(float x0, float y0, float x1, float y1, Color color, bool additive = false);
    /// Fills a convex polygon (either winding). With `gradient` set the
    /// colour runs from `from` to `to` along `axis` (0: x, 1: y) between `start` and `end`.
    void FillPolygon(const Vector2* points, int count, Color from, Color to = {}, bool gradient = false,
                     int axis = 1, float start = 0, float end = 1);
    /// Draws the part of `image` that a convex polygon covers, each pixel sampled bilinearly
    /// through `map` within `bounds`, multiplied by `tint`.
    void DrawImage(const CanvasImage& image, const Vector2* points, int count, const TexelMap& map,
                   TexelBounds bounds, CanvasTint tint, bool additive = false);
    /// Copies `image` unscaled with its top-left at output pixel (x, y) (glyph runs).
    void BlitImage(const CanvasImage& image, int x, int y, CanvasTint tint);

    /// Size of the target in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Command;

    template <class SpanFn>
    void ForEachSpan(const Clip& clip, const Vector2* points, int count, SpanFn&& span) const;
    uint32_t* Row(int y) const { return m_pixels + ptrdiff_t(y) * m_pitch; }
    void Submit(const Command& command, const Vector2* points = nullptr, int count = 0);
    /// Draws `command` within `clip` (the recorded clip, cut to a band of rows).
    void Execute(const Command& command, const Vector2* points, const Clip& clip) const;
    void ExecuteFillRect(const Command& c, const Clip& clip) const;
    void ExecuteFillPolygon(const Command& c, const Vector2* points, const Clip& clip) const;
    void ExecuteDrawImage(const Command& c, const Vector2* points, const Clip& clip) const;
    void ExecuteBlitImage(const Command& c, const Clip& clip) const;
    /// Replays every recorded command on rows [y0, y1).
    void ReplayBand(int y0, int y1) const;

    uint32_t* m_pixels;
    int m_pitch;                      // pixels
    int m_width;
    int m_height;
    Clip m_clip;                      // the clip set last
    Clip m_startClip;                 // the clip in force when the first recorded command came
    RowWorkers* m_workers = nullptr;
    std::vector<Command> m_commands;  // recorded while there are workers
    std::vector<Vector2> m_points;    // the polygons of the recorded commands
};

/// Premultiplies ARGB8888 pixels in place; returns true when every pixel is opaque.
bool PremultiplyArgb(uint32_t* pixels, int pitch, int width, int height);

/// Copies the edge pixels of the `width` x `height` block at `pixels` outwards by `padding`
/// on every side (the memory around the block must belong to the same buffer).
void ReplicateEdges(uint32_t* pixels, int pitch, int width, int height, int padding);

}  // namespace engine
