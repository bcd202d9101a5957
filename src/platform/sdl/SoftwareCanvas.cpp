/*
 * Rasterises rectangles, convex polygons and images into premultiplied ARGB8888 pixels. A public
 * draw call packs its arguments into a Command and hands it to Submit, which executes it at once
 * or, when workers are set, records it until Flush. Flush splits the surface into bands of rows,
 * and ReplayBand runs the whole recorded list in order on each band, so bands share the list
 * read-only and write to separate rows. Polygons and mapped images get their pixel runs from
 * ForEachSpan, and colours that are not plain fills or copies go through the blend helpers at the
 * top.
 */
#include "platform/sdl/SoftwareCanvas.h"

#include "platform/sdl/RowWorkers.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Selects red and blue, or alpha and green once the pixel is shifted right by 8. Each selected
// channel then has 8 spare bits above it, enough for a product up to 255 * 256 = 65280.
constexpr uint32_t kRB = 0x00ff00ffu;

// a + (b - a) * f / 256 on all four channels, two at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    // f runs from 0 to 256, not 255, so that 256 yields exactly b. Halfway from 0 to 255 (f = 128)
    // gives 32640 >> 8 = 127, as fractions are cut off.
    const uint32_t g = 256 - f;
    uint32_t rb = (((a & kRB) * g + (b & kRB) * f) >> 8) & kRB;
    // Alpha and green are not shifted back: multiplying by weights that sum to 256 already leaves
    // them in their own high bytes, and the mask drops the fractions.
    uint32_t ag = (((a >> 8) & kRB) * g + ((b >> 8) & kRB) * f) & ~kRB;
    return rb | ag;
}

// Bilinear blend of the 2 x 2 texels at r0[0], r0[1], r1[0], r1[1] with weights fu, fv in 0..255.
inline uint32_t Sample2x2(const uint32_t* r0, const uint32_t* r1, uint32_t fu, uint32_t fv) {
#if defined(__SSE2__)
    // All four channels of both columns at once in 16-bit lanes; t*(256-f) + b*f <= 65280.
    const __m128i zero = _mm_setzero_si128();
    // Loads 8 bytes, so r0 and r1 must each have two readable adjacent texels. After widening, the
    // left texel fills the low four lanes and the right one the high four.
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)), zero);
    // Blends the two rows first, giving both columns together. The shift must be the logical one,
    // because sums above 32767 would count as negative in a signed lane.
    const __m128i col = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fv))),
                                                     _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fv)))), 8);
    // Moves the right column into the low lanes so it lines up with the left one for the
    // horizontal blend.
    const __m128i right = _mm_srli_si128(col, 8);
    const __m128i px = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(col, _mm_set1_epi16(short(256 - fu))),
                                                    _mm_mullo_epi16(right, _mm_set1_epi16(short(fu)))), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(px, px)));
#else
    // Blends horizontally first, while the SSE2 path blends vertically first. Both truncate after
    // each step, so results can differ slightly: texels 3, 1 over 2, 2 at half weights give 2 here
    // and 1 there.
    return Lerp(Lerp(r0[0], r0[1], fu), Lerp(r1[0], r1[1], fu), fv);
#endif
}

// Factors are at most 256, so a channel can't grow past 255 and the shift replaces a division. A
// factor of 256 returns the channel unchanged, and 128 turns 255 into 127.
inline uint32_t Tint(uint32_t p, const CanvasTint& t) {
    uint32_t a = ((p >> 24) * t.a) >> 8;
    uint32_t r = (((p >> 16) & 0xff) * t.r) >> 8;
    uint32_t g = (((p >> 8) & 0xff) * t.g) >> 8;
    uint32_t b = ((p & 0xff) * t.b) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Premultiplied source over destination.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    // Stretches alpha 0..255 to 0..256 so that 255 removes the destination completely (k = 0) and
    // 0 keeps it exactly (k = 256). Alpha 128 gives k = 127.
    const uint32_t k = 256 - (sa + (sa >> 7));
    uint32_t rb = (((dst & kRB) * k) >> 8) & kRB;
    uint32_t ag = (((dst >> 8) & kRB) * k) & ~kRB;
    // A plain addition is enough only while no source colour channel exceeds the source alpha.
    // Then each sum stays within 255; otherwise a channel would carry into its neighbour.
    return src + (rb | ag);
}

inline uint32_t AddSaturate(uint32_t src, uint32_t dst) {
    uint32_t out = 0;
    // Channels are added one by one so each can be capped before it reaches the next: 200 + 100
    // becomes 255. Alpha is capped in the same way.
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = ((src >> shift) & 0xff) + ((dst >> shift) & 0xff);
        out |= (c > 255 ? 255u : c) << shift;
    }
    return out;
}

// Picks the cheapest correct write: an opaque source replaces the pixel without reading it, and a
// fully transparent one leaves it alone. Additive drawing tests the whole value, not just alpha,
// before skipping.
inline void Put(uint32_t* d, uint32_t src, bool additive) {
    const uint32_t sa = src >> 24;
    if (additive) {
        if (src) *d = AddSaturate(src, *d);
    } else if (sa == 255) {
        *d = src;
    } else if (sa != 0) {
        *d = Over(src, *d);
    }
}

// Clamps before scaling and rounds alpha and colours the same way, so no colour channel ends up
// above alpha, as Over requires. White at alpha 0.5 becomes 128 in all four channels.
inline uint32_t Premultiplied(Color c) {
    const float a = std::clamp(c.a, 0.f, 1.f);
    auto ch = [&](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * a * 255.f + 0.5f); };
    return (uint32_t(a * 255.f + 0.5f) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

}  // namespace

// Scales to 256 rather than 255 so that opaque white gives four factors of 256, which IsIdentity
// recognises and the draw loops use to skip tinting. White at alpha 0.5 gives 128 four times.
CanvasTint CanvasTint::From(Color c) {
    const float a = std::clamp(c.a, 0.f, 1.f);
    auto factor = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 256.f + 0.5f); };
    return CanvasTint{factor(c.r * a), factor(c.g * a), factor(c.b * a), factor(a)};
}

// Works in place and can't be repeated: a second pass would multiply the colours by alpha again.
// The pitch counts pixels, not bytes, and an empty image counts as opaque.
bool PremultiplyArgb(uint32_t* pixels, int pitch, int width, int height) {
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + ptrdiff_t(y) * pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 255) continue;
            opaque = false;
            // Adding 127 before dividing rounds to the nearest value; 200 at alpha 128 becomes
            // 25727 / 255 = 100.
            uint32_t r = (((p >> 16) & 0xff) * a + 127) / 255;
            uint32_t g = (((p >> 8) & 0xff) * a + 127) / 255;
            uint32_t b = ((p & 0xff) * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return opaque;
}

// Extends each row sideways first, then copies the widened first and last rows up and down. That
// order fills the corners with the corner pixels. The pitch must leave room for width + 2 *
// padding pixels.
void ReplicateEdges(uint32_t* pixels, int pitch, int width, int height, int padding) {
    if (width <= 0 || height <= 0 || padding <= 0) return;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + ptrdiff_t(y) * pitch;
        std::fill(row - padding, row, row[0]);
        std::fill(row + width, row + width + padding, row[width - 1]);
    }
    const uint32_t* first = pixels - padding;
    const uint32_t* last = pixels + ptrdiff_t(height - 1) * pitch - padding;
    for (int i = 1; i <= padding; ++i) {
        std::copy(first, first + width + 2 * padding, pixels - ptrdiff_t(i) * pitch - padding);
        std::copy(last, last + width + 2 * padding, pixels + ptrdiff_t(height - 1 + i) * pitch - padding);
    }
}

// One flat record for every kind of call; which fields count depends on kind. The image is held as
// a description with a pointer, so its pixels are not copied.
struct SoftwareCanvas::Command {
    enum class Kind : uint8_t { SetClip, FillRect, FillPolygon, DrawImage, BlitImage };
    Kind kind = Kind::FillRect;
    bool flag = false;  // FillRect, DrawImage: additive; FillPolygon: gradient
    int axis = 1;
    Clip clip;          // SetClip
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // FillRect
    Color from, to;
    float start = 0, end = 1;
    CanvasImage image;
    TexelMap map;
    TexelBounds bounds;
    CanvasTint tint;
    int x = 0, y = 0;   // BlitImage
    // An index into m_points rather than a pointer, because that vector may move its storage while
    // more calls are recorded.
    uint32_t firstPoint = 0;
    int pointCount = 0;
    int rowMin = INT_MIN, rowMax = INT_MAX;  // recorded: rows it may touch, a little widened
};

SoftwareCanvas::SoftwareCanvas(SDL_Surface* target)
    : m_pixels(static_cast<uint32_t*>(target->pixels)),
      m_pitch(target->pitch / 4),
      m_width(target->w),
      m_height(target->h) {
    assert(target->format->format == SDL_PIXELFORMAT_ARGB8888 && "canvas needs an ARGB8888 surface");
    ResetClip();
}

// Defined here because the vector of Command needs the complete type to destroy its elements.
// Calls still recorded at this point are dropped, not drawn.
SoftwareCanvas::~SoftwareCanvas() = default;

void SoftwareCanvas::SetWorkers(RowWorkers* workers) {
    // Recorded calls must run before the pointer changes, since Flush needs the workers they were
    // recorded for and null may be passed to return to immediate drawing.
    Flush();
    m_workers = workers;
}

void SoftwareCanvas::SetClip(int x0, int y0, int x1, int y1) {
    Clip clip;
    clip.x0 = std::clamp(x0, 0, m_width);
    clip.y0 = std::clamp(y0, 0, m_height);
    // The upper limit is held at or above the lower one, so a reversed range becomes empty: on a
    // surface 100 wide, 80 to 20 turns into 80 to 80.
    clip.x1 = std::clamp(x1, clip.x0, m_width);
    clip.y1 = std::clamp(y1, clip.y0, m_height);
    m_clip = clip;
    // A clip set before the first recorded call needs no entry, because Submit saves the clip in
    // force at that moment as m_startClip.
    if (m_workers && !m_commands.empty()) {
        Command c;
        c.kind = Command::Kind::SetClip;
        c.clip = clip;
        m_commands.push_back(c);
    }
}

void SoftwareCanvas::ResetClip() { SetClip(0, 0, m_width, m_height); }

// Without workers, draws straight from the caller's points. With workers, copies the points, so
// the caller's array need only last for the call.
void SoftwareCanvas::Submit(const Command& command, const Vector2* points, int count) {
    if (!m_workers) {
        Command now = command;
        now.pointCount = count;
        Execute(now, points, m_clip);
        return;
    }
    if (m_commands.empty()) m_startClip = m_clip;
    Command& c = m_commands.emplace_back(command);
    c.firstPoint = static_cast<uint32_t>(m_points.size());
    c.pointCount = count;
    m_points.insert(m_points.end(), points, points + count);
    // Which rows it can reach, so bands far from it skip it at once (NaN keeps the full range).
    float top = NAN, bottom = NAN;
    if (c.kind == Command::Kind::FillRect) {
        top = c.y0, bottom = c.y1;
    } else if (c.kind == Command::Kind::BlitImage) {
        top = float(c.y), bottom = float(c.y + c.image.height);
    } else if (count > 0) {
        top = bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
    }
    // Limits the values to a range that converts to int without overflow. Anything beyond keeps
    // the full default range and is simply tried in every band.
    if (std::isfinite(top) && std::isfinite(bottom) && std::fabs(top) < 1e8f && std::fabs(bottom) < 1e8f) {
        // Widened by one row on each side so rounding can't hide a touched row. A rectangle from y
        // 10.2 to 20.5 gets 9 to 22, though it fills only rows 10 to 19.
        c.rowMin = int(std::floor(top)) - 1;
        c.rowMax = int(std::ceil(bottom)) + 1;
    }
}

// Changes no member, only surface pixels inside clip, which lets several bands call it at the same
// time. SetClip does nothing here because ReplayBand applies it.
void SoftwareCanvas::Execute(const Command& c, const Vector2* points, const Clip& clip) const {
    switch (c.kind) {
        case Command::Kind::SetClip: break;
        case Command::Kind::FillRect: ExecuteFillRect(c, clip); break;
        case Command::Kind::FillPolygon: ExecuteFillPolygon(c, points, clip); break;
        case Command::Kind::DrawImage: ExecuteDrawImage(c, points, clip); break;
        case Command::Kind::BlitImage: ExecuteBlitImage(c, clip); break;
    }
}

// Walks the list in recorded order, so overlapping draws stack as they would when drawn at once.
// The running clip is local, giving each band its own copy.
void SoftwareCanvas::ReplayBand(int y0, int y1) const {
    Clip current = m_startClip;
    for (const Command& c : m_commands) {
        if (c.kind == Command::Kind::SetClip) {
            current = c.clip;
            continue;
        }
        // rowMin and rowMax are inclusive while y1 is exclusive, hence the different comparisons.
        if (c.rowMax < y0 || c.rowMin >= y1) continue;
        Clip band = current;
        band.y0 = std::max(band.y0, y0);
        band.y1 = std::min(band.y1, y1);
        if (band.y0 < band.y1) Execute(c, m_points.data() + c.firstPoint, band);
    }
}

void SoftwareCanvas::Flush() {
    // Also keeps the null m_workers from being used: commands are recorded only while workers are
    // set.
    if (m_commands.empty()) return;
    // More bands than threads, so a band full of work does not hold the others up.
    constexpr int kBands = 16;
    // Rounded up so the bands cover every row. A height of 1080 gives 68 rows per band and 16
    // bands, the last with 60; a height of 20 gives 2 rows and only 10 bands.
    const int rows = (m_height + kBands - 1) / kBands;
    const std::function<void(int)> band = [&](int i) { ReplayBand(i * rows, std::min(m_height, (i + 1) * rows)); };
    m_workers->Run(rows > 0 ? (m_height + rows - 1) / rows : 0, band);
    // Bands read both vectors, so they may be emptied only after Run has finished them all. An
    // empty list also makes the next recorded call save a fresh starting clip.
    m_commands.clear();
    m_points.clear();
}

// Finds, for each row, where the polygon's edges cross the height of the pixel centres and passes
// the run between the leftmost and rightmost crossing to span. A single run per row is right only
// for convex shapes.
template <class SpanFn>
void SoftwareCanvas::ForEachSpan(const Clip& clip, const Vector2* points, int count, SpanFn&& span) const {
    if (count < 3) return;
    float yMin = points[0].y, yMax = points[0].y;
    for (int i = 1; i < count; ++i) {
        yMin = std::min(yMin, points[i].y);
        yMax = std::max(yMax, points[i].y);
    }
    if (!(yMin < yMax)) return;  // also rejects NaN
    // Gives the first row whose centre is at or below the top edge: 2.3 gives row 2, centre 2.5. A
    // bottom edge at 5.5 ends before row 5, and a polygon starting at 5.5 begins with it, so the
    // shared row is drawn once.
    const int rowStart = std::max(clip.y0, int(std::ceil(yMin - 0.5f)));
    const int rowEnd = std::min(clip.y1, int(std::ceil(yMax - 0.5f)));
    for (int y = rowStart; y < rowEnd; ++y) {
        const float yc = float(y) + 0.5f;
        float xl = INFINITY, xr = -INFINITY;
        for (int i = 0; i < count; ++i) {
            Vector2 a = points[i], b = points[i + 1 == count ? 0 : i + 1];
            // Ordered by y so an edge shared by two polygons gives both the same crossing.
            if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
            // The upper end counts and the lower one doesn't, so a vertex between two stacked
            // edges is met once. Horizontal edges never pass, which keeps the division below from
            // dividing by zero.
            if (yc < a.y || yc >= b.y) continue;
            const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        // Also skips rows without crossings, where xl is still infinity and xr minus infinity.
        if (!(xl < xr)) continue;
        const int x0 = std::max(clip.x0, int(std::ceil(xl - 0.5f)));
        const int x1 = std::min(clip.x1, int(std::ceil(xr - 0.5f)));
        if (x0 < x1) span(y, x0, x1);
    }
}

void SoftwareCanvas::FillRect(float x0, float y0, float x1, float y1, Color color, bool additive) {
    Command c;
    c.kind = Command::Kind::FillRect;
    c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
    c.from = color;
    c.flag = additive;
    Submit(c);
}

void SoftwareCanvas::ExecuteFillRect(const Command& c, const Clip& clip) const {
    const bool additive = c.flag;
    // Uses the same pixel-centre rule as ForEachSpan, so rectangles and polygons meet without
    // seams. From 1.4 to 3.6 it covers columns 1, 2 and 3.
    const int ix0 = std::max(clip.x0, int(std::ceil(c.x0 - 0.5f)));
    const int ix1 = std::min(clip.x1, int(std::ceil(c.x1 - 0.5f)));
    const int iy0 = std::max(clip.y0, int(std::ceil(c.y0 - 0.5f)));
    const int iy1 = std::min(clip.y1, int(std::ceil(c.y1 - 0.5f)));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    const uint32_t src = Premultiplied(c.from);
    if ((src >> 24) == 0 && !additive) return;
    const bool opaque = (src >> 24) == 255 && !additive;
    for (int y = iy0; y < iy1; ++y) {
        uint32_t* row = Row(y);
        if (opaque) {
            std::fill(row + ix0, row + ix1, src);
        } else if (additive) {
            for (int x = ix0; x < ix1; ++x) row[x] = AddSaturate(src, row[x]);
        } else {
            for (int x = ix0; x < ix1; ++x) row[x] = Over(src, row[x]);
        }
    }
}

void SoftwareCanvas::FillPolygon(const Vector2* points, int count, Color from, Color to, bool gradient, int axis,
                                 float start, float end) {
    Command c;
    c.kind = Command::Kind::FillPolygon;
    c.from = from;
    c.to = to;
    c.flag = gradient;
    c.axis = axis;
    c.start = start;
    c.end = end;
    Submit(c, points, count);
}

void SoftwareCanvas::ExecuteFillPolygon(const Command& c, const Vector2* points, const Clip& clip) const {
    const bool gradient = c.flag;
    const int axis = c.axis;
    const float start = c.start;
    const uint32_t c0 = Premultiplied(c.from);
    const uint32_t c1 = gradient ? Premultiplied(c.to) : c0;
    const float length = c.end - c.start;
    auto colourAt = [&](float position) {
        // A zero length would divide by zero, so the whole polygon takes the starting colour.
        if (c0 == c1 || length == 0) return c0;
        float t = std::clamp((position - start) / length, 0.f, 1.f);
        // Positions beyond start or end keep the nearer end colour. A quarter of the way gives
        // weight 64, and the far end gives 256, which is exactly c1.
        return Lerp(c0, c1, uint32_t(t * 256.f + 0.5f));
    };
    ForEachSpan(clip, points, c.pointCount, [&](int y, int x0, int x1) {
        uint32_t* row = Row(y);
        // A flat fill or vertical gradient has one colour per row, so it is worked out once per
        // span instead of per pixel.
        if (!gradient || axis == 1) {
            const uint32_t colour = colourAt(float(y) + 0.5f);
            for (int x = x0; x < x1; ++x) Put(row + x, colour, false);
        } else {
            for (int x = x0; x < x1; ++x) Put(row + x, colourAt(float(x) + 0.5f), false);
        }
    });
}

void SoftwareCanvas::DrawImage(const CanvasImage& image, const Vector2* points, int count, const TexelMap& map,
                               TexelBounds bounds, CanvasTint tint, bool additive) {
    Command c;
    c.kind = Command::Kind::DrawImage;
    c.image = image;
    c.map = map;
    c.bounds = bounds;
    c.tint = tint;
    c.flag = additive;
    Submit(c, points, count);
}

// Steps through the image in 16.16 fixed point along each span. Spans whose samples stay within
// the padded image read texels directly; others clamp every texel to bounds.
void SoftwareCanvas::ExecuteDrawImage(const Command& c, const Vector2* points, const Clip& clip) const {
    const CanvasImage& image = c.image;
    const TexelMap& map = c.map;
    TexelBounds bounds = c.bounds;
    const CanvasTint tint = c.tint;
    const bool additive = c.flag;
    bounds.x0 = std::clamp(bounds.x0, 0, image.width);
    bounds.x1 = std::clamp(bounds.x1, bounds.x0, image.width);
    bounds.y0 = std::clamp(bounds.y0, 0, image.height);
    bounds.y1 = std::clamp(bounds.y1, bounds.y0, image.height);
    if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1 || tint.a == 0) return;
    // Turns the exclusive upper bounds into the last texel that may be read, as the clamping below
    // needs.
    const int bx0 = bounds.x0, bx1 = bounds.x1 - 1, by0 = bounds.y0, by1 = bounds.y1 - 1;
    const bool plain = tint.IsIdentity();
    // Texel step per output pixel, 65536 being one texel, so a scale of 0.5 gives 32768. Rounding
    // is off by at most half a unit per pixel, about 0.015 texel over 1920 pixels.
    const auto dU = int32_t(std::lrint(map.ux * 65536.f));
    const auto dV = int32_t(std::lrint(map.vx * 65536.f));
    const uint32_t* pixels = image.pixels;
    const int pitch = image.pitch;
    // With padding around the whole image, reads one texel outside it are edge copies, so a
    // span whose two ends sample inside [-pad, size - 1 + pad) needs no per-pixel clamping.
    const bool wholeImage = image.padding >= 1 && bounds.x0 == 0 && bounds.y0 == 0 && bounds.x1 == image.width &&
                            bounds.y1 == image.height;
    // The upper limit is one lower than the last readable texel because each sample also reads its
    // right and lower neighbour. With width 64 and padding 1, index 63 is allowed and reads 63 and
    // 64.
    const int lowU = -image.padding, highU = image.width - 1 + image.padding - 1;
    const int lowV = -image.padding, highV = image.height - 1 + image.padding - 1;

    ForEachSpan(clip, points, c.pointCount, [&](int y, int x0, int x1) {
        // The position is computed afresh for each span, so stepping errors don't build up from
        // row to row and a row looks the same whichever band draws it.
        const float xc = float(x0) + 0.5f, yc = float(y) + 0.5f;
        // Sample positions are taken relative to texel centres.
        auto U = int32_t(std::lrint((map.ux * xc + map.uy * yc + map.u0 - 0.5f) * 65536.f));
        auto V = int32_t(std::lrint((map.vx * xc + map.vy * yc + map.v0 - 0.5f) * 65536.f));
        uint32_t* row = Row(y);
        if (wholeImage) {
            // U and V change evenly along the span, so checking its two ends covers every sample
            // between them.
            const int32_t lastU = U + dU * (x1 - 1 - x0), lastV = V + dV * (x1 - 1 - x0);
            const int su0 = U >> 16, su1 = lastU >> 16, sv0 = V >> 16, sv1 = lastV >> 16;
            if (std::min(su0, su1) >= lowU && std::max(su0, su1) <= highU && std::min(sv0, sv1) >= lowV &&
                std::max(sv0, sv1) <= highV) {
                for (int x = x0; x < x1; ++x, U += dU, V += dV) {
                    // The right shift rounds down for negative positions too: -0.25 texel is
                    // -16384, giving index -1 and weight 192, three quarters of the way to texel
                    // 0.
                    const uint32_t* r0 = pixels + ptrdiff_t(V >> 16) * pitch + (U >> 16);
                    uint32_t p = Sample2x2(r0, r0 + pitch, (uint32_t(U) >> 8) & 0xff, (uint32_t(V) >> 8) & 0xff);
                    if (!plain) p = Tint(p, tint);
                    Put(row + x, p, additive);
                }
                // Leaves only the lambda for this span; ForEachSpan goes on with the next row.
                return;
            }
        }
        for (int x = x0; x < x1; ++x, U += dU, V += dV) {
            const int iu = U >> 16, iv = V >> 16;
            // Both neighbours are clamped separately, so at the edge of bounds they become the
            // same texel and the edge colour continues instead of an atlas neighbour showing.
            const int u0 = std::clamp(iu, bx0, bx1), u1 = std::clamp(iu + 1, bx0, bx1);
            const int v0 = std::clamp(iv, by0, by1), v1 = std::clamp(iv + 1, by0, by1);
            const uint32_t fu = (uint32_t(U) >> 8) & 0xff, fv = (uint32_t(V) >> 8) & 0xff;
            const uint32_t* r0 = pixels + ptrdiff_t(v0) * pitch;
            const uint32_t* r1 = pixels + ptrdiff_t(v1) * pitch;
            // Clamped texels may not be adjacent in memory, but Sample2x2 loads them as pairs, so
            // they are gathered first.
            const uint32_t top[2] = {r0[u0], r0[u1]}, bottom[2] = {r1[u0], r1[u1]};
            uint32_t p = Sample2x2(top, bottom, fu, fv);
            if (!plain) p = Tint(p, tint);
            Put(row + x, p, additive);
        }
    });
}

void SoftwareCanvas::BlitImage(const CanvasImage& image, int x, int y, CanvasTint tint) {
    Command c;
    c.kind = Command::Kind::BlitImage;
    c.image = image;
    c.x = x;
    c.y = y;
    c.tint = tint;
    Submit(c);
}

void SoftwareCanvas::ExecuteBlitImage(const Command& c, const Clip& clip) const {
    const CanvasImage& image = c.image;
    const int x = c.x, y = c.y;
    const CanvasTint tint = c.tint;
    const int x0 = std::max(clip.x0, x), x1 = std::min(clip.x1, x + image.width);
    const int y0 = std::max(clip.y0, y), y1 = std::min(clip.y1, y + image.height);
    if (x0 >= x1 || y0 >= y1 || tint.a == 0) return;
    const bool plain = tint.IsIdentity();
    for (int row = y0; row < y1; ++row) {
        // Skips the image rows and columns cut off by the clip. An image at x = -5 with the clip
        // starting at 0 is read from its column 5.
        const uint32_t* src = image.pixels + ptrdiff_t(row - y) * image.pitch + (x0 - x);
        uint32_t* dst = Row(row);
        if (plain && image.opaque) {
            std::copy(src, src + (x1 - x0), dst + x0);
            continue;
        }
        // src advances in the loop header so that skipped pixels still move it along.
        for (int col = x0; col < x1; ++col, ++src) {
            uint32_t p = *src;
            // An all-zero pixel stays zero under any tint and would leave the destination
            // unchanged, so the work is saved.
            if (!p) continue;
            if (!plain) p = Tint(p, tint);
            Put(dst + col, p, false);
        }
    }
}

}  // namespace engine
