#pragma once
// Executes a DrawList on an SDL_Renderer. The renderer maps design pixels onto its output with
// SDL_RenderSetLogicalSize (letterboxed), keeps one texture per image (made on first draw from
// the library's surfaces, re-made after a device reset), and caches text: layouts by their
// text and style, and white glyph textures by (string, pixel size, weight, outline), tinted with
// colour mod, dropped when not drawn for a while and least-recently-used first beyond a byte
// budget. Text is rasterised at the output's own pixel size, so it stays sharp at any output
// resolution.
//
// Given the surface under a software renderer (or a window surface, with no renderer at all),
// it draws onto that surface itself through a SoftwareCanvas (same letterbox, same caches, premultiplied copies of the images instead of
// textures): SDL's software renderer is far too slow at rotated sprites for a game frame.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/render/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class FontLibrary;
class RowWorkers;
class SoftwareCanvas;
class SpriteLibrary;
struct CanvasImage;
struct Sprite;
struct SpriteImage;

/// Counters of the last Render call (and the caches' sizes after it).
struct RenderStats {
    int commands = 0;
    int sprites = 0;
    int shapes = 0;
    int lines = 0;
    int texts = 0;
    int textTexturesMade = 0;         ///< glyph textures rasterised this frame (cache misses)
    int layoutsMade = 0;              ///< text layouts built this frame (cache misses)
    size_t textCacheBytes = 0;
    size_t textCacheEntries = 0;
    size_t imageTextures = 0;         ///< images ready to draw (textures, or prepared pixels in software)
};

class SdlRenderer {
public:
    static constexpr size_t kDefaultTextBudgetBytes = size_t(4) << 20;

    /// Draws through `renderer` (not owned) with sprites and fonts from the given libraries,
    /// which must outlive this object. Sets the design-pixel mapping on the renderer. With
    /// `softwareTarget` (the ARGB8888 surface `renderer` is a software renderer of), draws onto
    /// the surface directly instead; then `renderer` may be null (a window surface).
    SdlRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts,
                SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Fills the whole output, bars included.
    void Clear(Color color = Color::Black());
    /// Draws every command of `list` in order. Neither clears nor presents.
    void Render(const DrawList& list);
    /// Draws onto `target` (ARGB8888, not owned) from now on: the window surface made again
    /// after a resize. Only on the software path; the image caches are kept.
    void SetSoftwareTarget(SDL_Surface* target);
    /// Forgets every texture (after SDL_RENDER_TARGETS_RESET / SDL_RENDER_DEVICE_RESET); they are
    /// made again from the surfaces on their next draw.
    void InvalidateTextures();

    /// Output pixels per design pixel as the renderer maps them now.
    float OutputScale() const;
    /// Where the design area lies in the output now.
    Letterbox CurrentLetterbox() const;
    /// Bytes of glyph textures kept between frames (textures of the current frame always stay).
    void SetTextCacheBudget(size_t bytes) { m_textBudget = bytes; }
    /// The sprite drawn for "<sprite index=N>"; index 0 defaults to the library's "coin_icon".
    void SetInlineSprite(int index, const Sprite* sprite);
    /// What the last Render did.
    const RenderStats& Stats() const { return m_stats; }
    /// The SDL renderer drawn through (null when drawing onto a window surface).
    SDL_Renderer* Native() const { return m_renderer; }

private:
    struct SoftImage;
    struct TextTexture {
        std::string text;
        int pixelSize = 0;
        int outline = 0;
        bool bold = false;
        SDL_Texture* texture = nullptr;   // the window path
        SDL_Surface* surface = nullptr;   // the software path: premultiplied pixels
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    struct LayoutEntry {
        std::string text;
        TextStyle style;
        Vector2 box;
        float scale = 0;
        float iconAspect = 0;
        TextLayout layout;
        uint64_t lastUsed = 0;
    };

    SDL_Texture* ImageTexture(const SpriteImage& image, bool grey);
    const CanvasImage* SoftImageFor(const SpriteImage& image, bool grey);
    void ReleaseGlyphs(TextTexture& glyphs);
    TextTexture* GlyphTexture(std::string_view text, int pixelSize, bool bold, int outline);
    const TextLayout& LayoutFor(std::string_view text, const TextStyle& style, Vector2 box, float iconAspect);
    const Sprite* InlineSprite(int index);

    void DrawSprite(const SpriteDraw& draw);
    void DrawRadial(const SpriteDraw& draw, SDL_Texture* texture, const Rect& source);
    void SoftSprite(const SpriteDraw& draw, const CanvasImage& image, const Rect& source, float amount);
    /// The quad of `draw` in output pixels: its corner at the image's origin and its two edges.
    void QuadFrame(const SpriteDraw& draw, Vector2& p0, Vector2& ex, Vector2& ey) const;
    /// The corners of the part of the quad a linear fill of `amount` shows (all of it unfilled).
    void QuadCorners(const SpriteDraw& draw, float amount, Vector2 (&quad)[4]) const;
    bool SoftPrescaled(const SpriteDraw& draw, const CanvasImage& image, size_t slot, const Rect& source);
    /// Draws `draw` from a scaled copy made earlier, if there is one, without the source image
    /// (which may have been given back meanwhile).
    bool SoftPrescaledHit(const SpriteDraw& draw, size_t slot, const Rect& source);
    void SoftShape(const ShapeDraw& shape, float radius);
    void DrawShape(const ShapeDraw& shape);
    void DrawLine(const LineDraw& line);
    void DrawText(const DrawList& list, const TextDraw& text);
    void DrawGlyphs(const TextTexture& glyphs, float x, float y, float scale, Color color);
    void PushClip(const Rect& rect);
    void PopClip();
    void ApplyClip();
    /// Hands the software canvas the row threads (made on first use).
    void UseRowWorkers();
    /// Gives back the big sources scaled this frame that nothing drew at their own size.
    void DropScaledSources();
    void EvictImages();
    void EvictText();
    void EvictLayouts();

    Vector2 ToOutput(Vector2 design) const {
        return {m_box.viewport.x + design.x * m_scale, m_box.viewport.y + design.y * m_scale};
    }

    SDL_Renderer* m_renderer;
    SpriteLibrary& m_sprites;
    FontLibrary& m_fonts;
    SDL_Surface* m_softTarget = nullptr;
    std::unique_ptr<RowWorkers> m_rowWorkers;  // before m_canvas: the canvas may use them to its end
    std::unique_ptr<SoftwareCanvas> m_canvas;
    std::vector<std::unique_ptr<SoftImage>> m_softImages;  // by SpriteImage::id, colour then grey
    struct Prescaled;
    std::vector<std::unique_ptr<Prescaled>> m_prescaled;   // opaque images at one on-screen size
    std::vector<size_t> m_dropAfterFrame;                  // slots of big sources scaled this frame
    std::vector<uint64_t> m_droppedAt;                     // by slot: the frame its source was last dropped
    static constexpr size_t kBigImageBytes = size_t(1) << 20;
    static constexpr uint64_t kRedecodeFrames = 120;
    float m_scale = 1;                // output pixels per design pixel during Render
    Letterbox m_box;                  // the mapping during Render
    uint64_t m_frame = 0;

    std::vector<SDL_Texture*> m_imageTextures;   // by SpriteImage::id
    std::vector<SDL_Texture*> m_greyTextures;    // by SpriteImage::id
    std::vector<uint8_t> m_imageFailed;          // by SpriteImage::id: logged once (texture, grey texture, canvas, grey canvas)

    std::unordered_map<uint64_t, TextTexture> m_glyphs;
    std::unordered_map<uint64_t, std::unique_ptr<LayoutEntry>> m_layouts;
    size_t m_textBytes = 0;
    size_t m_textBudget = kDefaultTextBudgetBytes;
    std::vector<std::pair<uint64_t, uint64_t>> m_evictScratch;  // (last used, key)

    std::vector<const Sprite*> m_inlineSprites;
    bool m_coinLooked = false;

    std::vector<Rect> m_clips;
    bool m_clipEmpty = false;
    int m_unmatchedPops = 0;

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Vector2> m_polygon;
    RenderStats m_stats;
};

}  // namespace engine
