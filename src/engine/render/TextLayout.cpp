/*
 * Turns a string into positioned runs by greedy line filling. Build has Tokenize cut the text into
 * byte-range tokens, joins touching text and icon tokens into words, and collects them as pieces
 * in m_line. FinishLine then turns each filled line into measured runs. All of this works in
 * output pixels; a last pass aligns the lines and converts to design pixels. m_tokens, m_line and
 * m_measureFont are scratch state that has meaning only while Build runs.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Line breaks are not blanks here, because Tokenize gives them their own token. A UTF-8 no-break
// space is not matched either, so it stays inside its word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Byte index of the code point after the one starting at `i` (stops at `end`).
uint32_t NextCodePoint(std::string_view text, uint32_t i, uint32_t end) {
    // Moves at least one byte even on malformed UTF-8, so loops built on this make progress. Bytes
    // of the form 10xxxxxx continue a code point and are skipped.
    ++i;
    while (i < end && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

// Accepts only the exact spelling, with no extra spaces or attributes. A bare index 12 gives 17
// bytes and a quoted one 19. The index is written only on success.
size_t TextLayout::ParseSpriteTag(std::string_view text, int* index) {
    constexpr std::string_view kHead = "<sprite index=";
    if (!text.starts_with(kHead)) return 0;
    size_t i = kHead.size();
    bool quoted = i < text.size() && text[i] == '"';
    if (quoted) ++i;
    size_t digits = i;
    // At most four digits are read, which keeps the value within 9999. A fifth digit then fails
    // the check for the closing character, and the whole tag is rejected.
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 4) value = value * 10 + (text[i++] - '0');
    if (i == digits) return 0;
    if (quoted) {
        if (i >= text.size() || text[i] != '"') return 0;
        ++i;
    }
    if (i >= text.size() || text[i] != '>') return 0;
    if (index) *index = value;
    return i + 1;
}

// The tokens cover the text in order without gaps or overlaps, so neighbouring tokens share a
// boundary. AddPiece relies on this to recognise text it can merge.
void TextLayout::Tokenize() {
    m_tokens.clear();
    std::string_view text = m_text;
    const auto n = static_cast<uint32_t>(text.size());
    uint32_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            // A carriage return followed by a line feed is one break, not two; either character
            // alone also breaks.
            uint32_t end = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
            m_tokens.push_back({Token::Newline, i, end, -1});
            i = end;
            continue;
        }
        if (IsBlank(c)) {
            uint32_t j = i;
            while (j < n && IsBlank(text[j])) ++j;
            m_tokens.push_back({Token::Space, i, j, -1});
            i = j;
            continue;
        }
        int icon = 0;
        if (size_t tag = c == '<' ? ParseSpriteTag(text.substr(i), &icon) : 0) {
            m_tokens.push_back({Token::Icon, i, i + static_cast<uint32_t>(tag), icon});
            i += static_cast<uint32_t>(tag);
            continue;
        }
        // Starting one byte further on lets a '<' that opens no valid tag pass as ordinary text.
        // Later ones end the token only if a whole tag parses there, so "a<b" stays one token.
        uint32_t j = i + 1;
        while (j < n && !IsBlank(text[j]) && text[j] != '\n' && text[j] != '\r' &&
               !(text[j] == '<' && ParseSpriteTag(text.substr(j), nullptr)))
            ++j;
        m_tokens.push_back({Token::Text, i, j, -1});
        i = j;
    }
}

void TextLayout::AddPiece(Piece piece) {
    // Neighbouring stretches of text become one run, drawn (and measured) as one string.
    if (piece.icon < 0 && !m_line.empty() && m_line.back().icon < 0 && m_line.back().end == piece.begin) {
        m_line.back().end = piece.end;
        m_line.back().width += piece.width;
        return;
    }
    m_line.push_back(piece);
}

// Needs m_measureFont to be set. An empty m_line is valid and records a line without runs, which
// is how blank lines keep their height. Run x counts from the line's own start; Build adds the
// alignment offset and y later.
void TextLayout::FinishLine(float lineHeight) {
    TextLine line;
    line.height = lineHeight;
    line.firstRun = static_cast<uint32_t>(m_runs.size());
    float x = 0;
    for (const Piece& piece : m_line) {
        TextRun run;
        run.begin = piece.begin;
        run.length = piece.end - piece.begin;
        run.icon = piece.icon;
        // Merged pieces were summed word by word; the run is drawn as one string, so measure that.
        run.width = piece.icon >= 0 ? piece.width : float(m_measureFont->Measure(RunText(run)));
        run.height = lineHeight;
        run.x = x;
        x += run.width;
        m_runs.push_back(run);
    }
    line.width = x;
    line.runCount = static_cast<uint32_t>(m_runs.size()) - line.firstRun;
    m_lines.push_back(line);
    m_line.clear();
}

// Results are reset before the early returns, so an empty text or an unavailable font leaves no
// lines and a zero size, while the stored text, style and pixel size are already the new ones.
void TextLayout::Build(FontLibrary& fonts, std::string_view text, const TextStyle& style, Vector2 boxSize,
                       float outputScale, float iconAspect) {
    m_text.assign(text.data(), text.size());
    m_style = style;
    m_outputScale = outputScale > 0 ? outputScale : 1;
    // A font size of 36 at scale 1.5 asks for 54 pixels; tiny sizes are raised to 1.
    m_pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * m_outputScale)));
    m_size = {};
    m_runs.clear();
    m_lines.clear();
    m_line.clear();
    if (m_text.empty()) return;
    Font* font = fonts.Get(m_pixelSize, style.bold);
    if (!font) return;
    m_measureFont = font;

    Tokenize();
    std::string_view all = m_text;
    auto measure = [&](uint32_t b, uint32_t e) { return float(font->Measure(all.substr(b, e - b))); };
    const float lineHeight = float(font->Height());
    const float iconWidth = lineHeight * (iconAspect > 0 ? iconAspect : 1);
    // With an infinite limit no width comparison can exceed it, so the same loop serves unwrapped
    // text.
    const float maxWidth = (style.wrap && boxSize.x > 0) ? boxSize.x * m_outputScale
                                                          : std::numeric_limits<float>::infinity();

    // Lines are filled in output pixels; FinishLine turns the pieces into measured runs.
    float lineWidth = 0;
    bool paragraphStart = true;   // leading spaces are kept at the start of a paragraph only
    // A space waits here until the next word shows whether it stays on the line. One followed by a
    // newline or the end of the text is dropped, which keeps trailing spaces out of the line
    // width. The pointer stays valid because m_tokens no longer changes.
    const Token* pendingSpace = nullptr;
    auto breakLine = [&] {
        FinishLine(lineHeight);
        lineWidth = 0;
        paragraphStart = false;
    };
    auto addText = [&](uint32_t b, uint32_t e, float w) {
        AddPiece({b, e, -1, w});
        lineWidth += w;
    };

    // A final newline opens one more, empty line: "a\n" gives two lines.
    bool endsWithNewline = false;
    for (size_t k = 0; k < m_tokens.size(); ++k) {
        const Token& token = m_tokens[k];
        endsWithNewline = token.kind == Token::Newline;
        if (token.kind == Token::Newline) {
            FinishLine(lineHeight);
            lineWidth = 0;
            paragraphStart = true;
            pendingSpace = nullptr;
            continue;
        }
        if (token.kind == Token::Space) {
            pendingSpace = &token;
            continue;
        }
        // A word: text and icons with no space between them.
        size_t last = k;
        float wordWidth = 0;
        for (; last < m_tokens.size() && (m_tokens[last].kind == Token::Text || m_tokens[last].kind == Token::Icon);
             ++last) {
            const Token& t = m_tokens[last];
            wordWidth += t.kind == Token::Icon ? iconWidth : measure(t.begin, t.end);
        }
        // After a wrap the space before the word vanishes. The line can also be empty in
        // mid-paragraph when a forced cut has just ended it.
        bool keepSpace = pendingSpace && (!m_line.empty() || paragraphStart);
        float spaceWidth = keepSpace ? measure(pendingSpace->begin, pendingSpace->end) : 0;
        // With a limit of 100, a line at 70, a space of 5 and a word of 30 make 105, so the word
        // starts the next line and the space is dropped.
        if (!m_line.empty() && lineWidth + spaceWidth + wordWidth > maxWidth) {
            breakLine();
            keepSpace = false;
            spaceWidth = 0;
        }
        if (keepSpace) addText(pendingSpace->begin, pendingSpace->end, spaceWidth);
        pendingSpace = nullptr;

        if (lineWidth + wordWidth <= maxWidth) {
            for (size_t t = k; t < last; ++t) {
                const Token& piece = m_tokens[t];
                if (piece.kind == Token::Icon) {
                    AddPiece({piece.begin, piece.end, piece.icon, iconWidth});
                    lineWidth += iconWidth;
                } else {
                    addText(piece.begin, piece.end, measure(piece.begin, piece.end));
                }
            }
        } else {
            // The word is wider than a whole line: cut it between code points.
            for (size_t t = k; t < last; ++t) {
                const Token& piece = m_tokens[t];
                if (piece.kind == Token::Icon) {
                    // An icon wider than the box still gets placed, on a line of its own.
                    if (!m_line.empty() && lineWidth + iconWidth > maxWidth) breakLine();
                    AddPiece({piece.begin, piece.end, piece.icon, iconWidth});
                    lineWidth += iconWidth;
                    continue;
                }
                uint32_t b = piece.begin;
                // With a limit of 50 and glyphs 20 wide, "abcde" on an empty line becomes "ab",
                // "cd" and "e". The last part stays on the open line, so the next word can follow
                // it.
                while (b < piece.end) {
                    float w = measure(b, piece.end);
                    if (lineWidth + w <= maxWidth) {
                        addText(b, piece.end, w);
                        break;
                    }
                    uint32_t cut = b;
                    float cutWidth = 0;
                    for (uint32_t p = NextCodePoint(all, b, piece.end); p <= piece.end;
                         p = NextCodePoint(all, p, piece.end)) {
                        float pw = measure(b, p);
                        if (lineWidth + pw > maxWidth) break;
                        cut = p;
                        cutWidth = pw;
                        if (p == piece.end) break;
                    }
                    // Nothing fits in the room left. Breaking the line leaves b unchanged and
                    // retries with the full width; on an empty line one code point is taken
                    // regardless, otherwise the loop would never end.
                    if (cut == b) {
                        if (!m_line.empty()) {
                            breakLine();
                            continue;
                        }
                        cut = NextCodePoint(all, b, piece.end);  // not even one fits: take one anyway
                        cutWidth = measure(b, cut);
                    }
                    addText(b, cut, cutWidth);
                    breakLine();
                    b = cut;
                }
            }
        }
        // The loop's increment then lands on the first token after the word. A word holds at least
        // one token, so this never steps back before k.
        k = last - 1;
    }
    // A text of spaces alone reaches this point with nothing collected and gets no line.
    if (!m_line.empty() || endsWithNewline) FinishLine(lineHeight);

    // Place the lines in the box, on whole output pixels so glyphs stay sharp, then convert
    // everything to design pixels.
    const float advance = lineHeight * style.lineSpacing;
    const auto count = static_cast<float>(m_lines.size());
    // Spacing applies between lines only: three lines of height 40 at spacing 1.5 take 2 * 60 + 40
    // = 160.
    const float contentHeight = m_lines.empty() ? 0 : (count - 1) * advance + lineHeight;
    const float boxW = boxSize.x * m_outputScale;
    const float boxH = boxSize.y * m_outputScale;
    float offsetY = 0;
    // Text taller than the box gives a negative offset, so it spills equally over top and bottom,
    // or over the top alone when bottom-aligned.
    if (style.valign == TextVAlign::Middle) offsetY = (boxH - contentHeight) / 2;
    if (style.valign == TextVAlign::Bottom) offsetY = boxH - contentHeight;
    offsetY = std::round(offsetY);
    const float toDesign = 1 / m_outputScale;
    float widest = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        TextLine& line = m_lines[i];
        float offsetX = 0;
        // A box of width 0 works as an anchor: a centred line of width 80 starts at -40, and a
        // right-aligned one ends at the box's left edge.
        if (style.align == TextAlign::Center) offsetX = (boxW - line.width) / 2;
        if (style.align == TextAlign::Right) offsetX = boxW - line.width;
        offsetX = std::round(offsetX);
        // Each top is rounded from its own multiple, so errors do not add up: an advance of 42.5
        // gives 0, 43, 85.
        float top = offsetY + std::round(float(i) * advance);
        for (uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            TextRun& run = m_runs[r];
            run.x = (offsetX + run.x) * toDesign;
            run.y = top * toDesign;
            run.width *= toDesign;
            run.height *= toDesign;
        }
        // Must come before the conversion below, since widest is kept in output pixels until the
        // end.
        widest = std::max(widest, line.width);
        line.y = top * toDesign;
        line.width *= toDesign;
        line.height *= toDesign;
    }
    m_size = {widest * toDesign, contentHeight * toDesign};
    m_line.clear();
    // FinishLine measured with this font; forget it so a later Build cannot use a stale one.
    m_measureFont = nullptr;
}

}  // namespace engine
