#pragma once
// Lays a UTF-8 text out in a box: splits it into lines (at '\n', and at spaces to fit the
// width when wrapping), aligns the lines, and turns the markup "<sprite index=N>" into an inline
// icon run (index 0 is the coin). Measurements are taken with the font at the output's pixel
// size, so what is measured is exactly what a backend renders at that scale.

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class FontLibrary;

/// One piece of a line: a stretch of text drawn as one image, or an inline icon.
struct TextRun {
    uint32_t begin = 0;               ///< first byte in the layout's text (text runs)
    uint32_t length = 0;              ///< bytes (text runs)
    int icon = -1;                    ///< inline sprite index, -1 for text
    float x = 0;                      ///< design pixels from the box's left edge
    float y = 0;                      ///< design pixels from the box's top edge
    float width = 0;                  ///< design pixels
    float height = 0;                 ///< design pixels
};

/// One line of a layout: where it sits and which runs it holds.
struct TextLine {
    float y = 0;                      ///< top, design pixels from the box's top edge
    float width = 0;                  ///< design pixels, trailing spaces excluded
    float height = 0;                 ///< design pixels
    uint32_t firstRun = 0;
    uint32_t runCount = 0;
};

class TextLayout {
public:
    /// Length in bytes of an inline sprite tag at the start of `text` ("<sprite index=N>",
    /// optionally with N quoted), with its index; 0 when `text` does not start with one.
    static size_t ParseSpriteTag(std::string_view text, int* index);

    /// Lays `text` out in a box of `boxSize` design pixels. Fonts are taken at
    /// round(fontSize * outputScale) pixels; icons are one line high and `iconAspect` wide per
    /// unit of height. A box width of 0 or less never wraps. Reuses this layout's storage.
    void Build(FontLibrary& fonts, std::string_view text, const TextStyle& style, Vector2 boxSize,
               float outputScale = 1, float iconAspect = 1);

    /// The text of the last Build, markup included.
    const std::string& Text() const { return m_text; }
    /// The bytes a run stands for (an icon run: its tag).
    std::string_view RunText(const TextRun& run) const {
        return std::string_view(m_text).substr(run.begin, run.length);
    }
    /// Every run, line by line, left to right.
    const std::vector<TextRun>& Runs() const { return m_runs; }
    /// The lines, top to bottom; each names its runs.
    const std::vector<TextLine>& Lines() const { return m_lines; }
    /// Widest line and the height of all lines, in design pixels.
    Vector2 Size() const { return m_size; }
    /// The font pixel size the runs were measured with (what a backend renders them at).
    int PixelSize() const { return m_pixelSize; }
    /// The output scale the layout was made for.
    float OutputScale() const { return m_outputScale; }
    /// The style of the last Build.
    const TextStyle& Style() const { return m_style; }

private:
    struct Token {
        enum Kind : uint8_t { Text, Space, Newline, Icon } kind;
        uint32_t begin;
        uint32_t end;
        int icon;
    };
    struct Piece {  // a run in output pixels while lines are being filled
        uint32_t begin, end;
        int icon;
        float width;
    };

    void Tokenize();
    void FinishLine(float lineHeight);
    void AddPiece(Piece piece);

    std::string m_text;
    TextStyle m_style;
    int m_pixelSize = 0;
    float m_outputScale = 1;
    Vector2 m_size;
    std::vector<TextRun> m_runs;
    std::vector<TextLine> m_lines;
    std::vector<Token> m_tokens;
    std::vector<Piece> m_line;        // pieces of the line being filled
    Font* m_measureFont = nullptr;    // the font of the Build in progress
};

}  // namespace engine
