/*
 * Wraps one SDL_ttf face for measuring, glyph lookup and white rendering. Open does all that can
 * fail before it constructs a Font, so the other methods use the handle without checking it. Text
 * reaches SDL_ttf through one shared scratch buffer.
 */
#include "engine/render/Font.h"

#include "engine/app/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

std::unique_ptr<Font> Font::Open(const std::string& file, int pixelSize, int outline) {
    // TTF_Init counts its calls, so it runs only when the library is not yet up.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("font {}: SDL_ttf cannot start: {}", file, TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize < 1 ? 1 : pixelSize);
    if (!font) {
        Log::Error("font {} at {} px cannot be opened: {}", file, pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return std::unique_ptr<Font>(new Font(font, file, pixelSize, outline));
}

Font::Font(TTF_Font* font, std::string file, int pixelSize, int outline)
    : m_font(font), m_file(std::move(file)), m_pixelSize(pixelSize), m_outline(outline) {}

Font::~Font() {
    // Closing after TTF_Quit would touch a freed FreeType library.
    if (TTF_WasInit()) TTF_CloseFont(m_font);
}

int Font::Height() const { return TTF_FontHeight(m_font) + 2 * m_outline; }

// The pointer lasts only until the next call, which overwrites the buffer Measure and RenderWhite
// share.
const char* Font::Terminated(std::string_view utf8) const {
    m_scratch.assign(utf8.data(), utf8.size());
    return m_scratch.c_str();
}

int Font::Measure(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    // A failed measurement gives 0 without a log line, just like empty text.
    if (TTF_SizeUTF8(m_font, Terminated(utf8), &w, &h) != 0) return 0;
    return w;
}

bool Font::HasGlyphs(std::string_view utf8) const {
    size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= utf8.size()) return false;
        // The shift leaves the lead byte's payload bits: for C3 A9, extra is 1, the mask is 0x1F,
        // and 3 << 6 | 0x29 gives U+00E9.
        Uint32 cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += size_t(extra) + 1;
        // Newline and tab count as present without asking the face.
        if (cp == '\n' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(m_font, cp)) return false;
    }
    return true;
}

SDL_Surface* Font::RenderWhite(std::string_view utf8) const {
    if (utf8.empty()) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(m_font, Terminated(utf8), SDL_Color{255, 255, 255, 255});
    if (!surface) Log::Error("text '{}' cannot be rendered: {}", utf8, TTF_GetError());
    return surface;
}

}  // namespace engine
