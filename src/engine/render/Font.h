#pragma once
// One typeface opened at one pixel size (and outline width) through SDL_ttf. Glyphs are
// rendered white so a backend can tint one texture into any colour.

#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

class Font {
public:
    /// Opens `file` at `pixelSize` with glyph outlines `outline` pixels wide (0: plain).
    /// Null, with an error line naming the file, when it cannot be opened.
    static std::unique_ptr<Font> Open(const std::string& file, int pixelSize, int outline = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The face file it was opened from.
    const std::string& File() const { return m_file; }
    /// The em size in pixels.
    int PixelSize() const { return m_pixelSize; }
    /// The outline width in pixels (0: plain glyphs).
    int Outline() const { return m_outline; }
    /// Height of a line box in pixels, as tall as RenderWhite's surface (an outline adds its
    /// width above and below).
    int Height() const;
    /// Advance width of `utf8` in pixels (what RenderWhite's surface is wide).
    int Measure(std::string_view utf8) const;
    /// True when the face has a glyph for every code point of `utf8` (false on malformed UTF-8).
    bool HasGlyphs(std::string_view utf8) const;
    /// The text in white with its alpha coverage; the caller frees the surface. Null for an
    /// empty string, or with an error line when SDL_ttf fails (e.g. malformed UTF-8).
    SDL_Surface* RenderWhite(std::string_view utf8) const;

private:
    Font(TTF_Font* font, std::string file, int pixelSize, int outline);
    const char* Terminated(std::string_view utf8) const;

    TTF_Font* m_font;
    std::string m_file;
    int m_pixelSize;
    int m_outline;
    mutable std::string m_scratch;  // SDL_ttf wants NUL-terminated text; reused to avoid allocating
};

}  // namespace engine
