/*
 * Draws a list of commands (sprites, shapes, lines, text, clips) to the screen along one of two
 * paths: SDL's renderer, or a SoftwareCanvas over an ARGB8888 surface. Render sets the scale and
 * letterbox for the frame, walks the commands, flushes the canvas and then trims the caches of
 * images, scaled copies, glyphs and text layouts. Canvas draws may be recorded and still read
 * cached pixels later, so pixels are freed only after a flush. Cache entries carry the frame of
 * their last use, which decides what goes. SDL draws stay in design units, while canvas draws are
 * converted to output pixels first.
 */
#include "platform/sdl/SdlRenderer.h"

#include "engine/app/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/sdl/RowWorkers.h"
#include "platform/sdl/SoftwareCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// Commands are given in this coordinate space whatever the real output size. SDL maps it through
// its logical size, and the canvas path through ToOutput and m_scale; on a 1280x720 output the
// scale is 1280 / 1920, about 0.667.
constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1080;

// Folds each byte in by xor and then multiplies, so the order of the bytes counts. The result is
// only a cache key: LayoutFor and GlyphTexture compare the full text afterwards, so two texts with
// one hash cost extra work but never show the wrong words.
uint64_t HashBytes(std::string_view s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The shifted copies of h make the result depend on the order of the mixed values, so swapping a
// box's width and height gives another key.
uint64_t HashMix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Uses the exact bit pattern, so floats that differ in the last bit, or 0 and -0, get separate
// keys. That costs a second cache entry at worst.
uint64_t HashFloat(uint64_t h, float f) { return HashMix(h, std::bit_cast<uint32_t>(f)); }

SDL_Color ToSdl(Color c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; }

// Rotates a quad-local offset counter-clockwise on screen (y grows downwards).
Vector2 Rotate(Vector2 p, float cosA, float sinA) { return {p.x * cosA + p.y * sinA, -p.x * sinA + p.y * cosA}; }

// Where a ray from the centre of the unit square at `degrees` (clockwise from +x, on screen)
// leaves the square.
Vector2 SquareEdgePoint(float degrees) {
    // Dividing by the larger of the two components pushes the point out until it touches a side. 0
    // degrees gives (1, 0.5), 45 gives the corner (1, 1) and 90 gives (0.5, 1), the middle of the
    // bottom. The larger component is at least about 0.707, so the division cannot be by zero.
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}

}  // namespace

// A premultiplied ARGB copy of one image for the canvas. The view points inside the owned surface,
// past its border, so it is valid only as long as this object lives.
struct SdlRenderer::SoftImage {
    SDL_Surface* surface = nullptr;
    CanvasImage view;
    uint64_t lastUsed = 0;  // frame
    uint64_t drawnDirectly = 0;  // the last frame it was sampled for a draw of its own (not a scaled copy)
    bool keepAfterScaling = false;  // given back after scaling only moments ago: keep it this time
    ~SoftImage() { SDL_FreeSurface(surface); }
};

// An opaque image scaled once to the size it keeps being drawn at (a background), so later
// frames copy rows instead of filtering every pixel again.
struct SdlRenderer::Prescaled {
    size_t slot = 0;  // the source's place in m_softImages
    // Slot, region, width and height together are the lookup key. The position on screen is not
    // part of it, so one copy serves the same picture wherever it lands on whole pixels.
    Rect region;
    int width = 0;
    int height = 0;
    SDL_Surface* surface = nullptr;
    uint64_t lastUsed = 0;
    ~Prescaled() { SDL_FreeSurface(surface); }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts,
                         SDL_Surface* softwareTarget)
    : m_renderer(renderer), m_sprites(sprites), m_fonts(fonts) {
    SDL_assert((renderer || softwareTarget) && "SdlRenderer needs a renderer or a surface");
    SDL_assert((renderer || softwareTarget->format->format == SDL_PIXELFORMAT_ARGB8888) &&
               "a surface without a renderer must be ARGB8888");
    if (m_renderer) {
        SDL_RenderSetLogicalSize(m_renderer, kDesignWidth, kDesignHeight);
        SDL_RenderSetIntegerScale(m_renderer, SDL_FALSE);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    // m_softTarget and m_canvas are set together or not at all, and the other methods test either
    // one to choose the path. A surface in another format leaves both null, so drawing goes
    // through m_renderer, which must then exist. Neither the surface nor the renderer is freed by
    // this class.
    if (softwareTarget) {
        if (softwareTarget->format->format == SDL_PIXELFORMAT_ARGB8888) {
            m_softTarget = softwareTarget;
            m_canvas = std::make_unique<SoftwareCanvas>(softwareTarget);
            UseRowWorkers();
        } else {
            Log::Warning("offscreen surface is not ARGB8888; drawing through SDL's software renderer");
        }
    }
}

// Points the canvas at another surface while keeping the caches. Scaled copies are matched by size
// and layouts by scale, so entries made for the old size are not mistaken for new ones; the scale
// itself is worked out again at the next Render.
void SdlRenderer::SetSoftwareTarget(SDL_Surface* target) {
    SDL_assert(m_canvas && "only the software path changes surfaces");
    SDL_assert(target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && "the canvas needs ARGB8888");
    // Draws still recorded belong to the old surface, so they must land there before the canvas is
    // replaced.
    m_canvas->Flush();
    m_softTarget = target;
    m_canvas = std::make_unique<SoftwareCanvas>(target);
    UseRowWorkers();
}

// The worker pool is made once and handed to each later canvas, so changing surfaces does not
// start new threads.
void SdlRenderer::UseRowWorkers() {
    // Rows of one picture are drawn on a few threads at once; a run that never draws starts none.
    if (!m_rowWorkers) m_rowWorkers = std::make_unique<RowWorkers>(RowWorkers::DefaultHelpers());
    m_canvas->SetWorkers(m_rowWorkers.get());
}

// The order matters: the canvas finishes its pending draws first, and only then are the glyphs,
// scaled copies and images they may read given up.
SdlRenderer::~SdlRenderer() {
    if (m_canvas) m_canvas->SetWorkers(nullptr);  // draws what is pending while its images live
    InvalidateTextures();
    m_prescaled.clear();
    m_softImages.clear();
}

// Frees the pixels but leaves width and height alone, because callers subtract the entry's size
// from m_textBytes after this call.
void SdlRenderer::ReleaseGlyphs(TextTexture& glyphs) {
    if (glyphs.texture) SDL_DestroyTexture(glyphs.texture);
    if (glyphs.surface) SDL_FreeSurface(glyphs.surface);
    glyphs.texture = nullptr;
    glyphs.surface = nullptr;
}

// Drops SDL textures and all glyphs, which are made again when next drawn. The software image
// copies and scaled copies stay. Clearing the failure flags lets images that could not be loaded
// earlier be tried once more, on both paths.
void SdlRenderer::InvalidateTextures() {
    for (SDL_Texture*& t : m_imageTextures) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
    for (SDL_Texture*& t : m_greyTextures) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
    for (auto& [key, glyphs] : m_glyphs) ReleaseGlyphs(glyphs);
    m_glyphs.clear();
    m_textBytes = 0;
    std::fill(m_imageFailed.begin(), m_imageFailed.end(), uint8_t(0));
}

// Output pixels per design unit. The SDL path reads back the scale that follows from the logical
// size and falls back to 1 if it is not positive; the software path can return 0 or less, which
// Render checks for.
float SdlRenderer::OutputScale() const {
    if (m_softTarget) return CurrentLetterbox().scale;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(m_renderer, &sx, &sy);
    return sx > 0 ? sx : 1;
}

Letterbox SdlRenderer::CurrentLetterbox() const {
    int w = 0, h = 0;
    if (m_softTarget) {
        w = m_softTarget->w;
        h = m_softTarget->h;
    } else {
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
    }
    return Letterbox::Fit({float(w), float(h)});
}

// Makes a sprite available to text as icon number `index`. Gaps below it are filled with null, and
// a negative index is ignored. Setting index 0, even to null, marks the coin as looked up, so
// InlineSprite will not load the default over it.
void SdlRenderer::SetInlineSprite(int index, const Sprite* sprite) {
    if (index < 0) return;
    if (size_t(index) >= m_inlineSprites.size()) m_inlineSprites.resize(size_t(index) + 1, nullptr);
    m_inlineSprites[size_t(index)] = sprite;
    if (index == 0) m_coinLooked = true;
}

// Index 0 is loaded on first use. The flag is set before the load, so a missing sprite is asked
// for once and not at each text. Unknown or negative indexes give null.
const Sprite* SdlRenderer::InlineSprite(int index) {
    if (index == 0 && !m_coinLooked) {
        m_coinLooked = true;
        if (m_inlineSprites.empty()) m_inlineSprites.resize(1, nullptr);
        m_inlineSprites[0] = m_sprites.Load("coin_icon");
    }
    return index >= 0 && size_t(index) < m_inlineSprites.size() ? m_inlineSprites[size_t(index)] : nullptr;
}

// Fills the whole output, letterbox bars included. The software path writes straight to the
// surface without the canvas, which works between frames because Render leaves nothing recorded.
void SdlRenderer::Clear(Color color) {
    if (m_softTarget) {
        SDL_FillRect(m_softTarget, nullptr, SDL_MapRGBA(m_softTarget->format, color.R8(), color.G8(), color.B8(), color.A8()));
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderClear(m_renderer);
}

// Finds or makes the SDL texture of an image, in separate slots for the colour and grey versions.
// The image id is used directly as an index, so the vectors grow to the largest id drawn. Returns
// null if the texture cannot be made.
SDL_Texture* SdlRenderer::ImageTexture(const SpriteImage& image, bool grey) {
    const auto id = size_t(image.id);
    std::vector<SDL_Texture*>& slots = grey ? m_greyTextures : m_imageTextures;
    if (id >= slots.size()) slots.resize(id + 1, nullptr);
    if (SDL_Texture* t = slots[id]) return t;
    if (id >= m_imageFailed.size()) m_imageFailed.resize(id + 1, 0);
    // One byte per image remembers failures: bits 1 and 2 for the colour and grey textures here,
    // bits 4 and 8 for the colour and grey copies in SoftImageFor. A failed image is not tried
    // again until InvalidateTextures clears the byte.
    if (m_imageFailed[id] & (grey ? 2 : 1)) return nullptr;
    SDL_Surface* pixels = grey ? SpriteLibrary::GreySurface(image) : SpriteLibrary::Pixels(image);
    SDL_Texture* texture = pixels ? SDL_CreateTextureFromSurface(m_renderer, pixels) : nullptr;
    if (!texture) {
        if (pixels) Log::Error("texture for {} cannot be made: {}", image.file, SDL_GetError());
        m_imageFailed[id] |= grey ? 2 : 1;
        return nullptr;
    }
    // The texture holds the pixels now; the decoded copy can go (it is read again if needed).
    SpriteLibrary::ReleasePixels(image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    slots[id] = texture;
    return texture;
}

// Finds or makes the premultiplied copy the canvas reads. Colour and grey share one vector: image
// 5 uses slot 10 in colour and slot 11 in grey. DrawSprite computes the slot in the same way, so
// the two must change together. Returns null, and remembers it, when the pixels cannot be had.
const CanvasImage* SdlRenderer::SoftImageFor(const SpriteImage& image, bool grey) {
    const size_t slot = size_t(image.id) * 2 + (grey ? 1 : 0);
    if (slot >= m_softImages.size()) m_softImages.resize(slot + 1);
    if (m_softImages[slot]) {
        m_softImages[slot]->lastUsed = m_frame;
        return &m_softImages[slot]->view;
    }
    const auto id = size_t(image.id);
    if (id >= m_imageFailed.size()) m_imageFailed.resize(id + 1, 0);
    if (m_imageFailed[id] & (grey ? 8 : 4)) return nullptr;
    // Premultiplied, with a border of edge copies so bilinear reads need no clamping.
    constexpr int kPad = 2;
    auto makeCopy = [](int w, int h) {
        return SDL_CreateRGBSurfaceWithFormat(0, w + 2 * kPad, h + 2 * kPad, 32, SDL_PIXELFORMAT_ARGB8888);
    };
    // The first real pixel lies two rows down and two pixels in. A 100x50 image gets a 104x54
    // surface, and pitch is counted in pixels, not bytes, hence the division by 4.
    auto originOf = [](SDL_Surface* s) { return static_cast<uint32_t*>(s->pixels) + kPad * (s->pitch / 4) + kPad; };
    // A colour image not decoded yet is decoded straight into the copy (a plain file), or
    // converted into it as it is copied, rather than through a converted full-size copy of its own.
    int width = image.width, height = image.height;
    SDL_Surface* copy = nullptr;
    // Tried only for a colour image with nothing decoded yet. If DecodeInto refuses, the copy is
    // thrown away and the slower way below makes a new one, sized from the decoded surface rather
    // than from the image's stated width and height.
    if (!grey && !image.surface && width > 0 && height > 0 && (copy = makeCopy(width, height)) &&
        !SpriteLibrary::DecodeInto(image, originOf(copy), copy->pitch / 4)) {
        SDL_FreeSurface(copy);
        copy = nullptr;
    }
    SDL_Surface* fresh = nullptr;
    if (!copy) {
        // A surface from DecodeCopy belongs to this function and is freed below; those from
        // GreySurface and Pixels are not freed here but let go through ReleasePixels.
        fresh = !grey && !image.surface ? SpriteLibrary::DecodeCopy(image) : nullptr;
        SDL_Surface* pixels = grey ? SpriteLibrary::GreySurface(image) : fresh ? fresh : SpriteLibrary::Pixels(image);
        copy = pixels ? makeCopy(pixels->w, pixels->h) : nullptr;
        if (!copy) {
            if (pixels) Log::Error("pixels of {} cannot be prepared: {}", image.file, SDL_GetError());
            SDL_FreeSurface(fresh);
            m_imageFailed[id] |= grey ? 8 : 4;
            return nullptr;
        }
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        // The surface may be shared with the sprite library, so its blend mode is put back after
        // the copy. With blending left on, translucent pixels would be mixed with the empty
        // destination instead of copied.
        SDL_GetSurfaceBlendMode(pixels, &mode);
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);  // a straight copy, alpha included
        SDL_Rect inner{kPad, kPad, pixels->w, pixels->h};
        SDL_BlitSurface(pixels, nullptr, copy, &inner);
        SDL_SetSurfaceBlendMode(pixels, mode);
        width = pixels->w;
        height = pixels->h;
    }
    const int pitch = copy->pitch / 4;
    uint32_t* origin = originOf(copy);
    auto soft = std::make_unique<SoftImage>();
    soft->surface = copy;
    soft->view.pixels = origin;
    soft->view.pitch = pitch;
    soft->view.width = width;
    soft->view.height = height;
    // Premultiplying comes before ReplicateEdges, so the border gets the same premultiplied values
    // as the edge pixels it repeats. The opaque flag found here decides whether SoftPrescaled may
    // use the image.
    soft->view.opaque = PremultiplyArgb(origin, pitch, width, height);
    soft->view.padding = kPad;
    ReplicateEdges(origin, pitch, width, height, kPad);
    // The premultiplied copy is what gets drawn from now on; the decoded pixels can go.
    SDL_FreeSurface(fresh);
    SpriteLibrary::ReleasePixels(image);
    soft->lastUsed = m_frame;
    // Needed again right after it was given back for its scaled copy: something draws it at
    // another size too, so keeping it beats decoding it over and over.
    if (slot < m_droppedAt.size() && m_droppedAt[slot] != 0 && m_droppedAt[slot] + kRedecodeFrames > m_frame)
        soft->keepAfterScaling = true;
    m_softImages[slot] = std::move(soft);
    // The copy lives on the heap, so this pointer stays good when m_softImages grows for another
    // image. It ends when the slot is reset, which happens after the frame's flush.
    return &m_softImages[slot]->view;
}

// Draws one frame. The frame number goes up first because the calls below stamp cache entries with
// it, and a lastUsed of 0 can then mean never used.
void SdlRenderer::Render(const DrawList& list) {
    ++m_frame;
    m_stats = RenderStats{};
    m_box = CurrentLetterbox();
    m_scale = m_softTarget ? m_box.scale : OutputScale();
    if (m_scale <= 0) return;  // a zero-sized output shows nothing
    m_clips.clear();
    m_clipEmpty = false;
    if (m_canvas) {
        // With no clips pushed this limits the canvas to the design area, and so also sets aside
        // any clip the last frame left behind.
        ApplyClip();
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }

    for (const DrawCommand& cmd : list.Commands()) {
        ++m_stats.commands;
        // Clip commands are handled even while nothing is visible; skipping them would unbalance
        // the stack, and the matching pop could not bring drawing back.
        if (m_clipEmpty && cmd.kind != DrawKind::PushClip && cmd.kind != DrawKind::PopClip) continue;
        switch (cmd.kind) {
            case DrawKind::Sprite: DrawSprite(cmd.sprite); break;
            case DrawKind::Shape: DrawShape(cmd.shape); break;
            case DrawKind::Line: DrawLine(cmd.line); break;
            case DrawKind::Text: DrawText(list, cmd.text); break;
            case DrawKind::PushClip: PushClip(cmd.clip); break;
            case DrawKind::PopClip: PopClip(); break;
        }
    }
    // Clips the list pushed without popping end with the frame and do not reach the next one.
    if (!m_clips.empty()) {
        m_clips.clear();
        if (!m_canvas) SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    m_clipEmpty = false;
    if (m_canvas) m_canvas->Flush();  // before any cached pixels can be evicted
    DropScaledSources();
    EvictImages();
    EvictText();
    EvictLayouts();
    m_stats.textCacheBytes = m_textBytes;
    m_stats.textCacheEntries = m_glyphs.size();
    m_stats.imageTextures =
        m_canvas ? size_t(std::count_if(m_softImages.begin(), m_softImages.end(), [](const auto& i) { return i != nullptr; }))
                 : size_t(std::count_if(m_imageTextures.begin(), m_imageTextures.end(),
                                        [](SDL_Texture* t) { return t != nullptr; }));
}

// ---- sprites -------------------------------------------------------------------------------

void SdlRenderer::DrawSprite(const SpriteDraw& d) {
    const Sprite* sprite = d.sprite;
    if (!sprite || !sprite->image || d.size.x <= 0 || d.size.y <= 0 || d.tint.a <= 0) return;
    const float amount = d.fill == FillMethod::None ? 1.f : math::Clamp01(d.fillAmount);
    if (amount <= 0) return;
    // A source given by the command replaces the sprite's own rectangle in the image.
    const Rect source = d.hasSource ? d.source : sprite->rect;
    if (m_canvas) {
        const size_t slot = size_t(sprite->image->id) * 2 + (d.grey ? 1 : 0);
        if (SoftPrescaledHit(d, slot, source)) {
            ++m_stats.sprites;
            return;
        }
        if (const CanvasImage* image = SoftImageFor(*sprite->image, d.grey)) {
            ++m_stats.sprites;
            if (!SoftPrescaled(d, *image, slot, source)) {
                // Records that the full-size pixels were needed this frame, which stops
                // DropScaledSources from giving them back while something still draws from them.
                m_softImages[slot]->drawnDirectly = m_frame;
                SoftSprite(d, *image, source, amount);
            }
        }
        return;
    }
    SDL_Texture* texture = ImageTexture(*sprite->image, d.grey);
    if (!texture) return;
    ++m_stats.sprites;
    // The texture is shared by every draw of this image, so blend mode and modulation are set
    // again for each draw and nothing carries over from the last one.
    SDL_SetTextureBlendMode(texture, d.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);

    if (d.fill == FillMethod::Radial360 && amount < 1) {
        DrawRadial(d, texture, source);
        return;
    }
    SDL_SetTextureColorMod(texture, d.tint.R8(), d.tint.G8(), d.tint.B8());
    SDL_SetTextureAlphaMod(texture, d.tint.A8());

    // The visible part of the quad, as fractions of its width and height.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (d.fill == FillMethod::Horizontal) {
        if (d.fillOrigin == FillOrigin::Right) u0 = 1 - amount; else u1 = amount;
    } else if (d.fill == FillMethod::Vertical) {
        if (d.fillOrigin == FillOrigin::Top) v1 = amount; else v0 = 1 - amount;
    }
    // The same part of the image; a flipped image shows its other end at the quad's origin edge.
    const float su0 = d.flipX ? 1 - u1 : u0, su1 = d.flipX ? 1 - u0 : u1;
    const float sv0 = d.flipY ? 1 - v1 : v0, sv1 = d.flipY ? 1 - v0 : v1;
    SDL_Rect src;
    // Both ends are rounded and then subtracted, rather than rounding the width, so two parts that
    // meet at a fraction also meet at the same source pixel. A part that rounds to nothing is not
    // drawn.
    src.x = int(std::lround(source.x + su0 * source.width));
    src.y = int(std::lround(source.y + sv0 * source.height));
    src.w = int(std::lround(source.x + su1 * source.width)) - src.x;
    src.h = int(std::lround(source.y + sv1 * source.height)) - src.y;
    if (src.w <= 0 || src.h <= 0) return;

    const float w = d.size.x, h = d.size.y;
    // The pivot is a point of the whole quad, not of the filled part. A quad 200 wide with pivot
    // 0.5 and u0 = 0.75 has its drawn part start 50 to the right of the position.
    const float left = -d.pivot.x * w + u0 * w, top = -d.pivot.y * h + v0 * h;
    const SDL_FRect dst{d.position.x + left, d.position.y + top, (u1 - u0) * w, (v1 - v0) * h};
    const bool flipped = d.flipX || d.flipY;
    if (d.rotation == 0 && !flipped) {
        SDL_RenderCopyF(m_renderer, texture, &src, &dst);
        return;
    }
    // SDL turns around a point relative to the drawn rectangle; in the same example that is x =
    // -50, outside it. The angle is negated because SDL turns clockwise while d.rotation runs
    // counter-clockwise.
    const SDL_FPoint centre{-left, -top};  // the pivot, relative to the drawn part
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_renderer, texture, &src, &dst, -double(d.rotation), &centre, SDL_RendererFlip(flip));
}

namespace {

// Where a plain copy of `d` lands: whole output pixels (within a hair), or false.
bool PrescaledPlacement(const SpriteDraw& d, Vector2 a, Vector2 b, int& x, int& y, int& w, int& h) {
    // A linear fill is a part of the plain copy (the wipe of the next background).
    const bool linearFill = d.fill == FillMethod::None || d.fill == FillMethod::Horizontal || d.fill == FillMethod::Vertical;
    // The scaled copy is blitted without tint, rotation or flip, so only draws that need none of
    // these may use it.
    if (d.rotation != 0 || d.flipX || d.flipY || !linearFill || d.blend != BlendMode::Alpha ||
        !(d.tint == Color::White()))
        return false;
    // Edges within 0.02 of a pixel boundary count as whole: 99.99 becomes 100, while 99.7 is
    // refused and filtered normally. The size comes from the rounded edges, and copies above 4096
    // x 4096 pixels in area are refused.
    const float ax = std::round(a.x), ay = std::round(a.y), bx = std::round(b.x), by = std::round(b.y);
    constexpr float kSnap = 0.02f;
    if (std::fabs(ax - a.x) > kSnap || std::fabs(ay - a.y) > kSnap || std::fabs(bx - b.x) > kSnap ||
        std::fabs(by - b.y) > kSnap)
        return false;
    x = int(ax);
    y = int(ay);
    w = int(bx - ax);
    h = int(by - ay);
    return w > 0 && h > 0 && size_t(w) * size_t(h) <= size_t(4096) * 4096;
}

}  // namespace

// Draws from an existing scaled copy and returns true, or returns false having drawn nothing.
// Whether the source image is in memory does not matter here.
bool SdlRenderer::SoftPrescaledHit(const SpriteDraw& d, size_t slot, const Rect& source) {
    if (m_prescaled.empty()) return false;
    const Vector2 a = ToOutput({d.position.x - d.pivot.x * d.size.x, d.position.y - d.pivot.y * d.size.y});
    int x = 0, y = 0, w = 0, h = 0;
    if (!PrescaledPlacement(d, a, a + d.size * m_scale, x, y, w, h)) return false;
    for (auto& p : m_prescaled) {
        // The whole quad is matched, not its filled part, so a wipe from 0 to full keeps using one
        // copy and only the blitted part changes.
        if (p->slot != slot || !(p->region == source) || p->width != w || p->height != h) continue;
        p->lastUsed = m_frame;
        // The pixels a draw of the sprite itself would cover: those whose centres lie in its
        // (filled part of the) quad, found as the canvas finds them.
        int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
        if (d.fill != FillMethod::None) {
            Vector2 corners[4];
            QuadCorners(d, math::Clamp01(d.fillAmount), corners);
            float xl = corners[0].x, xr = corners[0].x, yt = corners[0].y, yb = corners[0].y;
            for (const Vector2& c : corners) {
                xl = std::min(xl, c.x);
                xr = std::max(xr, c.x);
                yt = std::min(yt, c.y);
                yb = std::max(yb, c.y);
            }
            // Subtracting a half and rounding up picks pixels by their centres, with the far end
            // left out. Edges at 10.5 and 20.5 give pixels 10 to 19, so a quad starting at 20.5
            // neither overlaps this one nor leaves a gap.
            x0 = std::max(x0, int(std::ceil(xl - 0.5f)));
            x1 = std::min(x1, int(std::ceil(xr - 0.5f)));
            y0 = std::max(y0, int(std::ceil(yt - 0.5f)));
            y1 = std::min(y1, int(std::ceil(yb - 0.5f)));
            // Too thin to cover a pixel centre, but still handled: returning false would make the
            // caller fetch the source image for nothing.
            if (x0 >= x1 || y0 >= y1) return true;
        }
        CanvasImage copy;
        copy.pitch = p->surface->pitch / 4;
        // Skips the rows and columns the fill leaves out. For a copy 1920 wide placed at x = 0 and
        // filled by a quarter from the right, x0 is 1440, so reading starts at column 1440 and
        // runs for 480 pixels.
        copy.pixels = static_cast<const uint32_t*>(p->surface->pixels) + ptrdiff_t(y0 - y) * copy.pitch + (x0 - x);
        copy.width = x1 - x0;
        copy.height = y1 - y0;
        copy.opaque = true;
        m_canvas->BlitImage(copy, x0, y0, CanvasTint{});
        return true;
    }
    return false;
}

// Makes a scaled copy and draws it. On false nothing has been drawn, and DrawSprite goes on to
// SoftSprite.
bool SdlRenderer::SoftPrescaled(const SpriteDraw& d, const CanvasImage& image, size_t slot, const Rect& source) {
    // Only plain opaque copies whose on-screen rectangle is whole pixels (within a hair). The
    // scaled copy is made once; later draws find it first (SoftPrescaledHit), so the source
    // goes unread and, when big, is given back after a while (EvictImages).
    if (!image.opaque) return false;
    const Vector2 a = ToOutput({d.position.x - d.pivot.x * d.size.x, d.position.y - d.pivot.y * d.size.y});
    int x = 0, y = 0, w = 0, h = 0;
    if (!PrescaledPlacement(d, a, a + d.size * m_scale, x, y, w, h)) return false;
    constexpr size_t kMaxEntries = 4;
    // At most four copies are held. Making room comes before the new one is added, so the new
    // entry, whose lastUsed is still 0, cannot be picked as the oldest.
    if (m_prescaled.size() >= kMaxEntries) {
        m_canvas->Flush();  // recorded draws may still read the entry about to go
        auto oldest = std::min_element(m_prescaled.begin(), m_prescaled.end(),
                                       [](const auto& p, const auto& q) { return p->lastUsed < q->lastUsed; });
        m_prescaled.erase(oldest);
    }
    auto made = std::make_unique<Prescaled>();
    made->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!made->surface) return false;
    made->slot = slot;
    made->region = source;
    made->width = w;
    made->height = h;
    SoftwareCanvas scaler(made->surface);
    const Vector2 quad[4] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    // Maps a pixel of the copy back to the source. A source 1920 wide scaled to 1280 steps 1.5
    // source pixels per pixel, so x = 640 reads at 960. The bounds limit reading to the requested
    // region, which matters when several pictures share one image.
    const TexelMap map{source.width / float(w), 0, source.x, 0, source.height / float(h), source.y};
    const TexelBounds bounds{int(std::floor(source.x)), int(std::floor(source.y)), int(std::ceil(source.xMax())),
                             int(std::ceil(source.yMax()))};
    scaler.DrawImage(image, quad, 4, map, bounds, CanvasTint{});
    m_prescaled.push_back(std::move(made));
    // From now on the scaled copy is drawn; a big source (a background) goes at the end of the
    // frame rather than when idle, so it is not held while the next wave's pictures arrive.
    if (size_t(image.pitch) * 4 * size_t(image.height + 2 * image.padding) >= kBigImageBytes) m_dropAfterFrame.push_back(slot);
    // Drawing goes through the lookup, which also stamps the new entry with the frame and handles
    // a partial fill.
    return SoftPrescaledHit(d, slot, source);
}

// Draws straight from the full-size copy with any rotation, flip, tint or fill. The sampling map
// is built for the whole quad, and fills only change the polygon drawn, so the picture stays still
// as the amount changes.
void SdlRenderer::SoftSprite(const SpriteDraw& d, const CanvasImage& image, const Rect& source, float amount) {
    // The quad as an affine map of its unit square: P(s, t) = P0 + s * Ex + t * Ey in output
    // pixels. Inverting it gives, for every covered pixel, where to sample the image.
    Vector2 p0, ex, ey;
    QuadFrame(d, p0, ex, ey);
    const float det = ex.x * ey.y - ex.y * ey.x;
    // The quad has collapsed to a line or a point; there is nothing to cover, and the division
    // below would blow up.
    if (std::fabs(det) < 1e-6f) return;
    // Inverse of the 2x2 matrix with columns ex and ey. For ex = (200, 0), ey = (0, 100) and p0.x
    // = 50, det is 20000, sx is 0.005 and s0 is -0.25, so output x = 150 gives s = 0.5, the middle
    // of the quad.
    const float sx = ey.y / det, sy = -ey.x / det, s0 = -(sx * p0.x + sy * p0.y);
    const float tx = -ex.y / det, ty = ex.x / det, t0 = -(tx * p0.x + ty * p0.y);
    // A flip starts at the far end and walks backwards. For a source at x = 10, 100 wide, flipX
    // gives a = 110 and b = -100, so s = 0.25 samples at 85.
    const float a = d.flipX ? source.xMax() : source.x, b = d.flipX ? -source.width : source.width;
    const float c = d.flipY ? source.yMax() : source.y, e = d.flipY ? -source.height : source.height;
    const TexelMap map{b * sx, b * sy, a + b * s0, e * tx, e * ty, c + e * t0};
    const TexelBounds bounds{int(std::floor(source.x)), int(std::floor(source.y)), int(std::ceil(source.xMax())),
                             int(std::ceil(source.yMax()))};
    const CanvasTint tint = CanvasTint::From(d.tint);
    const bool additive = d.blend == BlendMode::Additive;
    auto toOutput = [&](Vector2 q) { return p0 + ex * q.x + ey * q.y; };

    if (d.fill == FillMethod::Radial360 && amount < 1) {
        float start = 90;
        switch (d.fillOrigin) {
            case FillOrigin::Bottom: start = 90; break;
            case FillOrigin::Right: start = 0; break;
            case FillOrigin::Top: start = 270; break;
            case FillOrigin::Left: start = 180; break;
        }
        const float sweep = amount * 360;
        // Angles grow clockwise on screen, so a counter-clockwise fill begins one sweep earlier
        // and ends at the origin edge. Bottom with amount 0.25 covers 90 to 180 clockwise, but 0
        // to 90 counter-clockwise.
        const float a0 = d.fillClockwise ? start : start - sweep;
        const float a1 = a0 + sweep;
        // Triangles from the centre; neighbours share edges exactly, so nothing is drawn twice.
        m_polygon.clear();
        m_polygon.push_back(SquareEdgePoint(a0));
        // Starts at the first corner past a0. For a sweep from 90 to 180 that is floor(45 / 90) *
        // 90 + 135 = 135, the bottom-left corner; the next, 225, ends the loop. Without the
        // corners the pie would be cut off by a straight line between the end points.
        for (float corner = std::floor((a0 - 45) / 90) * 90 + 135; corner < a1; corner += 90)
            if (corner > a0) m_polygon.push_back(SquareEdgePoint(corner));
        m_polygon.push_back(SquareEdgePoint(a1));
        const Vector2 centre = toOutput({0.5f, 0.5f});
        for (size_t i = 0; i + 1 < m_polygon.size(); ++i) {
            const Vector2 tri[3] = {centre, toOutput(m_polygon[i]), toOutput(m_polygon[i + 1])};
            m_canvas->DrawImage(image, tri, 3, map, bounds, tint, additive);
        }
        return;
    }
    Vector2 quad[4];
    QuadCorners(d, amount, quad);
    m_canvas->DrawImage(image, quad, 4, map, bounds, tint, additive);
}

// Gives the quad's top-left corner and its two edge vectors in output pixels, after pivot and
// rotation. The edges are directions, so they are scaled but do not go through ToOutput as the
// corner does.
void SdlRenderer::QuadFrame(const SpriteDraw& d, Vector2& p0, Vector2& ex, Vector2& ey) const {
    const float rad = d.rotation * kDeg2Rad;
    const float cosA = std::cos(rad), sinA = std::sin(rad);
    const float w = d.size.x, h = d.size.y;
    p0 = ToOutput(d.position + Rotate({-d.pivot.x * w, -d.pivot.y * h}, cosA, sinA));
    ex = Rotate({w, 0}, cosA, sinA) * m_scale;
    ey = Rotate({0, h}, cosA, sinA) * m_scale;
}

// Corners of the visible part, in the order top-left, top-right, bottom-right, bottom-left before
// rotation. A radial fill leaves the whole quad, since SoftSprite cuts its pie separately.
// SoftPrescaledHit uses the same corners, so a fill covers the same pixels with or without a
// scaled copy.
void SdlRenderer::QuadCorners(const SpriteDraw& d, float amount, Vector2 (&quad)[4]) const {
    Vector2 p0, ex, ey;
    QuadFrame(d, p0, ex, ey);
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (d.fill == FillMethod::Horizontal) {
        if (d.fillOrigin == FillOrigin::Right) u0 = 1 - amount; else u1 = amount;
    } else if (d.fill == FillMethod::Vertical) {
        if (d.fillOrigin == FillOrigin::Top) v1 = amount; else v0 = 1 - amount;
    }
    auto toOutput = [&](Vector2 q) { return p0 + ex * q.x + ey * q.y; };
    quad[0] = toOutput({u0, v0});
    quad[1] = toOutput({u1, v0});
    quad[2] = toOutput({u1, v1});
    quad[3] = toOutput({u0, v1});
}

// The SDL counterpart of the radial branch in SoftSprite. Positions stay in design units, as SDL
// applies the scale. DrawSprite calls it only for amounts below 1, since a full circle is just the
// plain quad.
void SdlRenderer::DrawRadial(const SpriteDraw& d, SDL_Texture* texture, const Rect& source) {
    // A pie from the middle of the origin edge, swept through amount x 360 degrees, as a fan
    // of triangles in the quad's unit square (corners included where the sweep passes them).
    const float amount = math::Clamp01(d.fillAmount);
    float start = 90;  // Bottom: angles run clockwise on screen from +x
    switch (d.fillOrigin) {
        case FillOrigin::Bottom: start = 90; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 270; break;
        case FillOrigin::Left: start = 180; break;
    }
    const float sweep = amount * 360;
    const float a0 = d.fillClockwise ? start : start - sweep;
    const float a1 = a0 + sweep;

    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    if (texW <= 0 || texH <= 0) return;
    // The tint goes in the vertex colours; the texture's own modulation stays neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Color colour = ToSdl(d.tint);
    const float rad = d.rotation * kDeg2Rad;
    const float cosA = std::cos(rad), sinA = std::sin(rad);
    const float w = d.size.x, h = d.size.y;

    m_vertices.clear();
    m_indices.clear();
    auto add = [&](Vector2 uv) {
        // The pivot offset is taken in the unrotated quad and then turned, so the pie rotates
        // about the pivot and not about its own middle. Flipping changes only where the texture is
        // read, not the shape.
        Vector2 local{(uv.x - d.pivot.x) * w, (uv.y - d.pivot.y) * h};
        Vector2 p = d.position + Rotate(local, cosA, sinA);
        float su = d.flipX ? 1 - uv.x : uv.x, sv = d.flipY ? 1 - uv.y : uv.y;
        SDL_Vertex v;
        v.position = SDL_FPoint{p.x, p.y};
        v.color = colour;
        // SDL_RenderGeometry wants texture coordinates from 0 to 1 over the whole texture, hence
        // the division by its size.
        v.tex_coord = SDL_FPoint{(source.x + su * source.width) / float(texW),
                                 (source.y + sv * source.height) / float(texH)};
        m_vertices.push_back(v);
    };
    add({0.5f, 0.5f});
    add(SquareEdgePoint(a0));
    // Corners of the unit square sit at 45 + 90k degrees.
    for (float corner = std::floor((a0 - 45) / 90) * 90 + 45 + 90; corner < a1; corner += 90) {
        if (corner > a0) add(SquareEdgePoint(corner));
    }
    add(SquareEdgePoint(a1));
    // Vertex 0 is the centre and the rest follow the rim. Centre, start, one corner and end give
    // the triangles (0, 1, 2) and (0, 2, 3). The fan is left open, unlike the closed one in
    // DrawShape.
    for (int i = 1; i + 1 < int(m_vertices.size()); ++i) {
        m_indices.push_back(0);
        m_indices.push_back(i);
        m_indices.push_back(i + 1);
    }
    SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                       int(m_indices.size()));
}

// ---- shapes and lines ----------------------------------------------------------------------

void SdlRenderer::DrawShape(const ShapeDraw& s) {
    const Rect& r = s.rect;
    if (r.width <= 0 || r.height <= 0) return;
    // A transparent first colour hides the shape only if no gradient leads to a visible second
    // one.
    if (s.color.a <= 0 && (s.gradient == Gradient::None || s.color2.a <= 0)) return;
    ++m_stats.shapes;
    // Half the shorter side is the limit: a radius of 50 on a 100 x 40 rectangle becomes 20, which
    // rounds the short ends fully without the arcs crossing.
    const float radius = std::min({s.cornerRadius, r.width / 2, r.height / 2});
    if (m_canvas) {
        SoftShape(s, radius);
        return;
    }
    if (radius <= 0 && s.gradient == Gradient::None) {
        SDL_SetRenderDrawColor(m_renderer, s.color.R8(), s.color.G8(), s.color.B8(), s.color.A8());
        const SDL_FRect rect{r.x, r.y, r.width, r.height};
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    // Colours are worked out per vertex and blended by SDL between them. The centre vertex gets
    // the halfway colour, so the gradient stays even across the fan.
    auto colourAt = [&](float x, float y) {
        if (s.gradient == Gradient::Vertical) return ToSdl(Color::Lerp(s.color, s.color2, (y - r.y) / r.height));
        if (s.gradient == Gradient::Horizontal) return ToSdl(Color::Lerp(s.color, s.color2, (x - r.x) / r.width));
        return ToSdl(s.color);
    };
    m_vertices.clear();
    m_indices.clear();
    auto add = [&](float x, float y) {
        SDL_Vertex v;
        v.position = SDL_FPoint{x, y};
        v.color = colourAt(x, y);
        v.tex_coord = SDL_FPoint{0, 0};
        m_vertices.push_back(v);
    };
    Vector2 c = r.center();
    add(c.x, c.y);
    if (radius <= 0) {
        add(r.x, r.y);
        add(r.xMax(), r.y);
        add(r.xMax(), r.yMax());
        add(r.x, r.yMax());
    } else {
        // Quarter arcs from the top-right corner clockwise; finer for larger on-screen radii.
        const int steps = std::clamp(int(radius * m_scale / 3), 3, 16);
        const Vector2 centres[4] = {{r.xMax() - radius, r.y + radius},
                                    {r.xMax() - radius, r.yMax() - radius},
                                    {r.x + radius, r.yMax() - radius},
                                    {r.x + radius, r.y + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            float base = -90.f + 90.f * float(corner);
            for (int i = 0; i <= steps; ++i) {
                float a = (base + 90.f * float(i) / float(steps)) * kDeg2Rad;
                add(centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a));
            }
        }
    }
    const int n = int(m_vertices.size());
    for (int i = 1; i < n; ++i) {
        m_indices.push_back(0);
        m_indices.push_back(i);
        // The last rim point joins back to vertex 1, which closes the outline.
        m_indices.push_back(i + 1 < n ? i + 1 : 1);
    }
    SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), n, m_indices.data(), int(m_indices.size()));
}

// Same shapes as in DrawShape, but in output pixels and as an outline without a centre point. The
// radius arrives already limited and is scaled here.
void SdlRenderer::SoftShape(const ShapeDraw& s, float radius) {
    const Rect& r = s.rect;
    const Vector2 a = ToOutput({r.x, r.y}), b = ToOutput({r.xMax(), r.yMax()});
    if (radius <= 0 && s.gradient == Gradient::None) {
        m_canvas->FillRect(a.x, a.y, b.x, b.y, s.color);
        return;
    }
    m_polygon.clear();
    if (radius <= 0) {
        m_polygon.insert(m_polygon.end(), {a, {b.x, a.y}, b, {a.x, b.y}});
    } else {
        const float rr = radius * m_scale;
        const int steps = std::clamp(int(rr / 3), 3, 16);
        const Vector2 centres[4] = {{b.x - rr, a.y + rr}, {b.x - rr, b.y - rr}, {a.x + rr, b.y - rr}, {a.x + rr, a.y + rr}};
        for (int corner = 0; corner < 4; ++corner) {
            float base = -90.f + 90.f * float(corner);
            for (int i = 0; i <= steps; ++i) {
                float t = (base + 90.f * float(i) / float(steps)) * kDeg2Rad;
                m_polygon.push_back({centres[corner].x + rr * std::cos(t), centres[corner].y + rr * std::sin(t)});
            }
        }
    }
    // The last arguments pass the axis of the gradient and the output coordinates where it starts
    // and ends. They span the whole rectangle, not the polygon's points.
    const bool vertical = s.gradient != Gradient::Horizontal;
    m_canvas->FillPolygon(m_polygon.data(), int(m_polygon.size()), s.color, s.color2, s.gradient != Gradient::None,
                          vertical ? 1 : 0, vertical ? a.y : a.x, vertical ? b.y : b.x);
}

void SdlRenderer::DrawLine(const LineDraw& l) {
    Vector2 d = l.to - l.from;
    float len = d.Length();
    if (len <= 0 || l.thickness <= 0 || l.color.a <= 0) return;
    ++m_stats.lines;
    // A perpendicular of half the thickness. From (0, 0) to (10, 0) with thickness 4 it is (0, 2),
    // giving corners at y = 2 and y = -2. The ends stop flush at the two points, and the
    // zero-length check above protects the division.
    Vector2 n = Vector2{-d.y, d.x} * (l.thickness / 2 / len);
    const Vector2 corners[4] = {l.from + n, l.to + n, l.to - n, l.from - n};
    if (m_canvas) {
        const Vector2 out[4] = {ToOutput(corners[0]), ToOutput(corners[1]), ToOutput(corners[2]), ToOutput(corners[3])};
        m_canvas->FillPolygon(out, 4, l.color);
        return;
    }
    const SDL_Color colour = ToSdl(l.color);
    m_vertices.clear();
    for (const Vector2& p : corners) m_vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, colour, SDL_FPoint{0, 0}});
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), 4, kQuad, 6);
}

// ---- text ----------------------------------------------------------------------------------

const TextLayout& SdlRenderer::LayoutFor(std::string_view text, const TextStyle& style, Vector2 box,
                                         float iconAspect) {
    uint64_t key = HashBytes(text);
    key = HashFloat(key, style.fontSize);
    key = HashMix(key, uint64_t(style.bold) | uint64_t(style.align) << 1 | uint64_t(style.valign) << 3 |
                           uint64_t(style.wrap) << 5);
    key = HashFloat(key, style.lineSpacing);
    key = HashFloat(key, box.x);
    key = HashFloat(key, box.y);
    key = HashFloat(key, m_scale);
    key = HashFloat(key, iconAspect);
    std::unique_ptr<LayoutEntry>& entry = m_layouts[key];
    if (!entry) entry = std::make_unique<LayoutEntry>();
    // The hash picks the entry, but the stored inputs decide whether it fits. On a collision the
    // entry is rebuilt in place for the newer text.
    const bool same = entry->lastUsed != 0 && entry->text == text && entry->style == style && entry->box == box &&
                      entry->scale == m_scale && entry->iconAspect == iconAspect;
    if (!same) {
        entry->text.assign(text.data(), text.size());
        entry->style = style;
        entry->box = box;
        entry->scale = m_scale;
        entry->iconAspect = iconAspect;
        entry->layout.Build(m_fonts, text, style, box, m_scale, iconAspect);
        ++m_stats.layoutsMade;
    }
    entry->lastUsed = m_frame;
    return entry->layout;
}

// Finds or renders the glyphs of one run of text at an exact pixel size. They are white, so one
// entry serves every colour and the tint is given when drawing. The outline is a separate entry
// with its own width in the key.
SdlRenderer::TextTexture* SdlRenderer::GlyphTexture(std::string_view text, int pixelSize, bool bold, int outline) {
    uint64_t key = HashMix(HashBytes(text), uint64_t(pixelSize) << 20 | uint64_t(outline) << 1 | uint64_t(bold));
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) {
        TextTexture& t = it->second;
        if (t.pixelSize == pixelSize && t.bold == bold && t.outline == outline && t.text == text) {
            t.lastUsed = m_frame;
            // An entry without pixels is a remembered failure. Its lastUsed is still refreshed, so
            // while the text keeps being drawn it is not swept out and tried again.
            return (t.texture || t.surface) ? &t : nullptr;
        }
        // A hash collision: the newer text takes the slot.
        if (m_canvas) m_canvas->Flush();  // recorded draws may still read the old glyphs
        ReleaseGlyphs(t);
        m_textBytes -= size_t(t.width) * size_t(t.height) * 4;
        m_glyphs.erase(it);
    }
    TextTexture entry;
    entry.text.assign(text.data(), text.size());
    entry.pixelSize = pixelSize;
    entry.bold = bold;
    entry.outline = outline;
    entry.lastUsed = m_frame;
    if (Font* font = m_fonts.Get(pixelSize, bold, outline)) {
        if (SDL_Surface* surface = font->RenderWhite(text)) {
            // The canvas needs premultiplied pixels in a surface of its own, while an SDL texture
            // keeps the straight alpha that SDL_BLENDMODE_BLEND expects.
            if (m_canvas) {
                SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                        ? surface
                                        : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) {
                    PremultiplyArgb(static_cast<uint32_t*>(argb->pixels), argb->pitch / 4, argb->w, argb->h);
                    entry.surface = argb;
                    entry.width = argb->w;
                    entry.height = argb->h;
                    m_textBytes += size_t(entry.width) * size_t(entry.height) * 4;
                    ++m_stats.textTexturesMade;
                    // When no conversion was needed the entry now owns this surface; clearing the
                    // pointer turns the free below into a no-op. Otherwise the free releases the
                    // original and leaves the converted copy.
                    if (argb == surface) surface = nullptr;  // kept
                }
            } else if ((entry.texture = SDL_CreateTextureFromSurface(m_renderer, surface))) {
                entry.width = surface->w;
                entry.height = surface->h;
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
                m_textBytes += size_t(entry.width) * size_t(entry.height) * 4;
                ++m_stats.textTexturesMade;
            } else {
                Log::Error("text texture cannot be made: {}", SDL_GetError());
            }
            SDL_FreeSurface(surface);
        }
    }
    // Failures are kept too (with no texture), so a bad string is not retried every frame.
    TextTexture& stored = m_glyphs.emplace(key, std::move(entry)).first->second;
    return (stored.texture || stored.surface) ? &stored : nullptr;
}

// Draws one entry with its top-left corner at (x, y) in design units. `scale` is only the extra
// scale of the text command, since the glyphs were already rendered for m_scale.
void SdlRenderer::DrawGlyphs(const TextTexture& glyphs, float x, float y, float scale, Color color) {
    if (color.a <= 0) return;
    if (m_canvas) {
        CanvasImage image;
        image.pixels = static_cast<const uint32_t*>(glyphs.surface->pixels);
        image.pitch = glyphs.surface->pitch / 4;
        image.width = glyphs.width;
        image.height = glyphs.height;
        // Rounding to a whole pixel keeps the glyphs as sharp as they were rendered; a fraction of
        // a pixel would need filtering.
        const Vector2 at = ToOutput({x, y});
        if (scale == 1) {
            // Glyphs were rasterised at the output size: copy them pixel for pixel.
            m_canvas->BlitImage(image, int(std::lround(at.x)), int(std::lround(at.y)), CanvasTint::From(color));
            return;
        }
        const float w = float(glyphs.width) * scale, h = float(glyphs.height) * scale;
        const Vector2 quad[4] = {at, {at.x + w, at.y}, {at.x + w, at.y + h}, {at.x, at.y + h}};
        // Inverse of the placement: an output pixel minus the corner, divided by the scale, is the
        // glyph pixel. At scale 2 with the corner at x = 100, output x = 120 reads at 10.
        const TexelMap map{1 / scale, 0, -at.x / scale, 0, 1 / scale, -at.y / scale};
        m_canvas->DrawImage(image, quad, 4, map, {0, 0, glyphs.width, glyphs.height}, CanvasTint::From(color));
        return;
    }
    SDL_SetTextureColorMod(glyphs.texture, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(glyphs.texture, color.A8());
    // A quarter pixel of slack keeps the software renderer from truncating the scaled size one
    // pixel short, which would resample the glyphs instead of copying them.
    const float toDesign = scale / m_scale;
    // Converts glyph pixels to design units, which SDL scales back. At m_scale 0.5 a width of 100
    // becomes 100.25 * 2 = 200.5 design units, which is 100.25 on the output.
    const SDL_FRect dst{x, y, (float(glyphs.width) + 0.25f) * toDesign, (float(glyphs.height) + 0.25f) * toDesign};
    SDL_RenderCopyF(m_renderer, glyphs.texture, nullptr, &dst);
}

// Lays the text out, then draws run by run: an icon as a sprite, and a piece of text as shadow,
// outline and fill in that order, so each lies over the one before.
void SdlRenderer::DrawText(const DrawList& list, const TextDraw& t) {
    std::string_view text = list.TextOf(t);
    if (text.empty() || t.color.a <= 0) return;
    ++m_stats.texts;
    const float scale = t.scale > 0 ? t.scale : 1;
    const Sprite* coin = InlineSprite(0);
    const float aspect = coin && coin->rect.height > 0 ? coin->rect.width / coin->rect.height : 1;
    // The layout works in unscaled units and its runs are multiplied by the scale afterwards. A
    // box 300 wide at scale 1.5 is wrapped at 200, and a run at x = 100 lands at 150.
    const TextLayout& layout = LayoutFor(text, t.style, {t.box.width / scale, t.box.height / scale}, aspect);
    // Any outline asked for is at least one pixel wide, so it does not vanish on a small output.
    const int outlinePx = t.outlineWidth > 0 ? std::max(1, int(std::lround(t.outlineWidth * m_scale))) : 0;
    // Moves the outline up and left by its own width, so that it surrounds the fill evenly. Three
    // pixels at m_scale 1.5 are 2 design units, times the text's own scale.
    const float outlineShift = float(outlinePx) / m_scale * scale;
    const bool shadow = (t.shadowOffset.x != 0 || t.shadowOffset.y != 0) && t.shadowColor.a > 0;
    const float alpha = t.color.a;

    for (const TextRun& run : layout.Runs()) {
        const float x = t.box.x + run.x * scale, y = t.box.y + run.y * scale;
        if (run.icon >= 0) {
            const Sprite* icon = InlineSprite(run.icon);
            if (!icon) continue;
            SpriteDraw d;
            d.sprite = icon;
            d.size = {run.width * scale, run.height * scale};
            d.position = {x + d.size.x / 2, y + d.size.y / 2};
            d.pivot = {0.5f, 0.5f};
            // White with the text's alpha: icons keep their own colours but fade together with the
            // text.
            d.tint = Color(1, 1, 1, alpha);
            DrawSprite(d);
            continue;
        }
        std::string_view piece = layout.RunText(run);
        TextTexture* glyphs = GlyphTexture(piece, layout.PixelSize(), t.style.bold, 0);
        if (!glyphs) continue;
        TextTexture* outline = outlinePx > 0 ? GlyphTexture(piece, layout.PixelSize(), t.style.bold, outlinePx) : nullptr;
        if (shadow) {
            Color c = t.shadowColor;
            // Multiplied by the text's alpha, so the shadow fades with the text. The shadow takes
            // the outline's wider shape when there is one, otherwise it would be hidden behind it.
            c.a *= alpha;
            if (outline) DrawGlyphs(*outline, x - outlineShift + t.shadowOffset.x, y - outlineShift + t.shadowOffset.y, scale, c);
            else DrawGlyphs(*glyphs, x + t.shadowOffset.x, y + t.shadowOffset.y, scale, c);
        }
        if (outline) {
            Color c = t.outlineColor;
            c.a *= alpha;
            DrawGlyphs(*outline, x - outlineShift, y - outlineShift, scale, c);
        }
        DrawGlyphs(*glyphs, x, y, scale, t.color);
    }
}

// Gives back the big sources noted by SoftPrescaled. It must follow the flush in Render, because
// the draws that made or used them may read the pixels until then. The frame is recorded for
// SoftImageFor, which uses it to notice an image being decoded again soon after.
void SdlRenderer::DropScaledSources() {
    for (size_t slot : m_dropAfterFrame) {
        std::unique_ptr<SoftImage>& soft = m_softImages[slot];
        if (!soft || soft->keepAfterScaling || soft->drawnDirectly == m_frame) continue;
        soft.reset();
        if (slot >= m_droppedAt.size()) m_droppedAt.resize(slot + 1, 0);
        m_droppedAt[slot] = m_frame;
    }
    m_dropAfterFrame.clear();
}

void SdlRenderer::EvictImages() {
    // Big pictures (the backgrounds of other waves) not drawn for a while give their memory
    // back; drawn again, they are decoded again, to the same pixels. A background drawn only
    // through its scaled copy leaves its full-size source unread, and that goes the same way.
    // Mid-sized ones (effect frames, cards of a closed panel) go the same way, so a long run
    // does not gather every picture it ever showed. A scaled copy not drawn for a moment (the
    // previous wave's background) goes sooner: it would otherwise be held while the next
    // wave's dialogs arrive.
    constexpr uint64_t kIdleFrames = 600;
    constexpr uint64_t kScaledIdleFrames = 120;
    constexpr size_t kDroppableBytes = size_t(256) << 10;
    // Sweeps on every 60th frame only, so entries live a little past their limit: an image last
    // used on frame 1000 is idle from 1601 and goes at 1620.
    if (m_frame % 60 != 0) return;
    auto idle = [&](uint64_t lastUsed, uint64_t frames) { return lastUsed + frames < m_frame; };
    for (std::unique_ptr<SoftImage>& soft : m_softImages) {
        if (!soft || !idle(soft->lastUsed, kIdleFrames)) continue;
        // Smaller pictures stay, as they cost little to hold. The limit is 262,144 bytes with the
        // border counted, which a 252 x 252 image just reaches, being stored as 256 x 256 pixels
        // of 4 bytes.
        if (size_t(soft->surface->pitch) * size_t(soft->surface->h) < kDroppableBytes) continue;
        soft.reset();
    }
    std::erase_if(m_prescaled, [&](const auto& p) { return idle(p->lastUsed, kScaledIdleFrames); });
}

// Keeps m_textBytes in step with the entries it removes. It runs after the flush, so no recorded
// draw still needs the glyphs.
void SdlRenderer::EvictText() {
    // Texts not drawn for a while (counters that moved on, a closed panel's labels) go even
    // within the budget; beyond it, the least recently drawn go first.
    constexpr uint64_t kSweepEvery = 120, kKeepFrames = 600;
    if (m_frame % kSweepEvery == 0) {
        for (auto it = m_glyphs.begin(); it != m_glyphs.end();) {
            if (it->second.lastUsed + kKeepFrames >= m_frame) {
                ++it;
                continue;
            }
            ReleaseGlyphs(it->second);
            m_textBytes -= size_t(it->second.width) * size_t(it->second.height) * 4;
            it = m_glyphs.erase(it);
        }
    }
    if (m_textBytes <= m_textBudget) return;
    m_evictScratch.clear();
    for (const auto& [key, t] : m_glyphs)
        if (t.lastUsed < m_frame) m_evictScratch.emplace_back(t.lastUsed, key);
    // Pairs sort by frame first, so the oldest come first and the loop stops as soon as the total
    // fits.
    std::sort(m_evictScratch.begin(), m_evictScratch.end());
    for (const auto& [used, key] : m_evictScratch) {
        if (m_textBytes <= m_textBudget) break;
        auto it = m_glyphs.find(key);
        ReleaseGlyphs(it->second);
        m_textBytes -= size_t(it->second.width) * size_t(it->second.height) * 4;
        m_glyphs.erase(it);
    }
}

void SdlRenderer::EvictLayouts() {
    // Layouts are small; sweep now and then for ones not drawn for a few seconds.
    constexpr uint64_t kSweepEvery = 120, kKeepFrames = 300;
    if (m_frame % kSweepEvery != 0) return;
    std::erase_if(m_layouts, [&](const auto& kv) { return kv.second->lastUsed + kKeepFrames < m_frame; });
}

// ---- clipping ------------------------------------------------------------------------------

void SdlRenderer::PushClip(const Rect& rect) {
    Rect r = rect;
    if (!m_clips.empty()) {
        const Rect& top = m_clips.back();
        float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
        float x1 = std::min(r.xMax(), top.xMax()), y1 = std::min(r.yMax(), top.yMax());
        // Rectangles that do not meet would give a negative size: left 200 and right 100 become
        // width 0, which ApplyClip treats as empty.
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    m_clips.push_back(r);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (m_clips.empty()) {
        // Counts every unmatched pop but warns at the first only, as a faulty list is likely to
        // come again each frame.
        if (m_unmatchedPops++ == 0) Log::Warning("draw list pops a clip that was never pushed; ignored");
        return;
    }
    m_clips.pop_back();
    ApplyClip();
}

// Hands the top of the stack to the canvas or to SDL and sets m_clipEmpty, which lets Render skip
// drawing. Called after each change of the stack, and at the start of a canvas frame.
void SdlRenderer::ApplyClip() {
    if (m_canvas) {
        // Pixels whose centres fall inside, never outside the design area (the bars stay clear).
        const Rect& vp = m_box.viewport;
        float x0 = vp.x, y0 = vp.y, x1 = vp.xMax(), y1 = vp.yMax();
        if (!m_clips.empty()) {
            const Rect& r = m_clips.back();
            const Vector2 a = ToOutput({r.x, r.y}), b = ToOutput({r.xMax(), r.yMax()});
            x0 = std::max(x0, a.x);
            y0 = std::max(y0, a.y);
            x1 = std::min(x1, b.x);
            y1 = std::min(y1, b.y);
        }
        // The same centre rule as in SoftPrescaledHit: edges at 10.2 and 20.7 give pixels 10 to
        // 20. Neighbouring clips that share an edge therefore share no pixel.
        const int ix0 = int(std::ceil(x0 - 0.5f)), iy0 = int(std::ceil(y0 - 0.5f));
        const int ix1 = int(std::ceil(x1 - 0.5f)), iy1 = int(std::ceil(y1 - 0.5f));
        m_clipEmpty = ix1 <= ix0 || iy1 <= iy0;
        m_canvas->SetClip(ix0, iy0, ix1, iy1);
        return;
    }
    if (m_clips.empty()) {
        m_clipEmpty = false;
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const Rect& r = m_clips.back();
    // SDL takes whole design units here, so the clip is widened to contain the rectangle: 10.4 to
    // 20.2 becomes 10 to 21.
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    const int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
    m_clipEmpty = r.width <= 0 || r.height <= 0;
    if (m_clipEmpty) return;  // nothing is drawn until the clip is popped
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(m_renderer, &clip);
}

}  // namespace engine
