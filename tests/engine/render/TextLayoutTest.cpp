/*
 * Lays out strings with real fonts and checks the resulting lines, runs and sizes against widths
 * and heights read from the same font. One font library serves the whole suite: it is made before
 * the first test, checked for faces before each one and deleted after the last. Build fills a
 * layout with lines, each naming a range of text or icon runs, and the tests turn those ranges
 * back into strings to compare. The last test leaves layout aside and inspects rendered pixels.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_fonts = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete s_fonts;
        s_fonts = nullptr;
    }
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can call At() and
    // Build without checking for faces themselves.
    void SetUp() override { ASSERT_TRUE(s_fonts->HasFaces()) << "DejaVu Sans is needed (fonts-dejavu-core)"; }

    static TextStyle Style(float size = 40, TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top) {
        TextStyle style;
        style.fontSize = size;
        style.align = align;
        style.valign = valign;
        return style;
    }
    // The text of a line's runs, icons written as '#'.
    static std::string LineText(const TextLayout& layout, size_t line) {
        std::string out;
        const TextLine& l = layout.Lines()[line];
        // Runs of all lines sit in one flat list; a line owns the runs from firstRun up to, but
        // not including, firstRun + runCount.
        for (uint32_t r = l.firstRun; r < l.firstRun + l.runCount; ++r) {
            const TextRun& run = layout.Runs()[r];
            out += run.icon >= 0 ? std::string("#") : std::string(layout.RunText(run));
        }
        return out;
    }
    static Font& At(int px, bool bold = false) { return *s_fonts->Get(px, bold); }

    static FontLibrary* s_fonts;
};
FontLibrary* TextLayoutTest::s_fonts = nullptr;

TEST_F(TextLayoutTest, ParsesOnlyWellFormedSpriteTags) {
    struct Case {
        const char* text;
        // The bytes the tag takes up, with 0 for no tag. Text after the closing bracket does not
        // count, so "<sprite index=0>X{0}" still gives 16.
        size_t length;
        int index;
    };
    const Case cases[] = {
        {"<sprite index=0>", 16, 0},  {"<sprite index=0>X{0}", 16, 0}, {"<sprite index=\"3\">", 18, 3},
        {"<sprite index=12>", 17, 12}, {"<sprite index=>", 0, -1},      {"<sprite index=0", 0, -1},
        {"<sprite>", 0, -1},           {"x<sprite index=0>", 0, -1},    {"<sprite index=\"1>", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 for each case keeps an index parsed earlier from showing up in a case
        // that should be rejected.
        int index = -1;
        EXPECT_EQ(TextLayout::ParseSpriteTag(c.text, &index), c.length);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(TextLayoutTest, OneLineMeasuresLikeTheFont) {
    TextLayout layout;
    layout.Build(*s_fonts, "Score 1500", Style(40), {1000, 100});
    ASSERT_EQ(layout.Lines().size(), 1u);
    ASSERT_EQ(layout.Runs().size(), 1u);
    EXPECT_FLOAT_EQ(layout.Size().x, float(At(40).Measure("Score 1500")));
    EXPECT_FLOAT_EQ(layout.Size().y, float(At(40).Height()));
    EXPECT_EQ(LineText(layout, 0), "Score 1500");
    EXPECT_EQ(layout.PixelSize(), 40);
}

TEST_F(TextLayoutTest, WrapsAtSpacesToFitTheBox) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // Two pixels of slack let the first three words fit but leave no room for a space and "fox",
    // which fixes the first break.
    const float width = float(At(40).Measure("The quick brown")) + 2;
    TextLayout layout;
    layout.Build(*s_fonts, text, Style(40), {width, 500});
    // Only a lower bound, because the later breaks depend on the font's metrics.
    ASSERT_GE(layout.Lines().size(), 3u);
    EXPECT_EQ(LineText(layout, 0), "The quick brown") << "as many words as fit, no trailing space";
    std::string joined;
    for (size_t i = 0; i < layout.Lines().size(); ++i) {
        const TextLine& line = layout.Lines()[i];
        EXPECT_LE(line.width, width);
        EXPECT_FLOAT_EQ(line.y, float(i) * float(At(40).Height()));
        std::string piece = LineText(layout, i);
        EXPECT_NE(piece.front(), ' ') << "wrapped lines do not start with the space they broke at";
        // Putting back one space per break must restore the text, so a break may swallow its space
        // but no word.
        joined += (i ? " " : "") + piece;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, CutsAWordWiderThanTheBoxBetweenCodePoints) {
    // No spaces to break at, and letters of one to three bytes: "Người" is five letters in eight
    // bytes, so a cut counted in bytes could split one.
    const std::string word = "Ngườiđượcnhậnthưởngvàng";
    const float width = float(At(40).Measure("Người"));
    TextLayout layout;
    layout.Build(*s_fonts, word, Style(40), {width, 500});
    ASSERT_GT(layout.Lines().size(), 2u);
    std::string joined;
    for (size_t i = 0; i < layout.Lines().size(); ++i) {
        EXPECT_LE(layout.Lines()[i].width, width);
        std::string piece = LineText(layout, i);
        // HasGlyphs refuses malformed UTF-8, as the last test checks, so it fails here if a cut
        // lands inside a letter.
        EXPECT_TRUE(At(40).HasGlyphs(piece)) << "piece " << i << " is whole UTF-8: " << piece;
        joined += piece;
    }
    EXPECT_EQ(joined, word);
}

TEST_F(TextLayoutTest, WithoutWrappingOnlyNewlinesBreak) {
    TextStyle style = Style(40);
    style.wrap = false;
    TextLayout layout;
    // The box is too low for three lines as well as too narrow for the first, yet no line may be
    // dropped.
    layout.Build(*s_fonts, "a long line that overflows\nsecond\n", style, {50, 50});
    ASSERT_EQ(layout.Lines().size(), 3u) << "a trailing newline opens an empty last line";
    EXPECT_EQ(LineText(layout, 0), "a long line that overflows");
    EXPECT_GT(layout.Lines()[0].width, 50.f);
    EXPECT_EQ(LineText(layout, 2), "");

    // Building again on the same layout must replace the earlier lines. Each "\r\n" counts as one
    // break and leaves no '\r' in the empty middle line.
    layout.Build(*s_fonts, "a\r\n\r\nb", Style(40), {500, 500});
    ASSERT_EQ(layout.Lines().size(), 3u);
    EXPECT_EQ(LineText(layout, 1), "");
    EXPECT_EQ(LineText(layout, 2), "b");
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    const Vector2 box{800, 300};
    const float w = float(At(40).Measure("Hello")), h = float(At(40).Height());
    struct Case {
        TextAlign align;
        TextVAlign valign;
        float x, y;
    };
    const Case cases[] = {
        {TextAlign::Left, TextVAlign::Top, 0, 0},
        {TextAlign::Center, TextVAlign::Middle, (box.x - w) / 2, (box.y - h) / 2},
        {TextAlign::Right, TextVAlign::Bottom, box.x - w, box.y - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextLayout layout;
        layout.Build(*s_fonts, "Hello", Style(40, c.align, c.valign), box);
        ASSERT_EQ(layout.Runs().size(), 1u);
        // The tolerance admits a position rounded to a whole pixel, which moves it by at most 0.5.
        EXPECT_NEAR(layout.Runs()[0].x, c.x, 0.51f);
        EXPECT_NEAR(layout.Runs()[0].y, c.y, 0.51f);
    }
}

TEST_F(TextLayoutTest, SplitsTheCoinMarkupIntoAnIconRun) {
    TextLayout layout;
    // The last two arguments are the output scale and the icon's width over its height.
    layout.Build(*s_fonts, "Gold <sprite index=0>X1500 now", Style(40), {2000, 100}, 1, 1.5f);
    ASSERT_EQ(layout.Lines().size(), 1u);
    ASSERT_EQ(layout.Runs().size(), 3u);
    const TextRun& before = layout.Runs()[0];
    const TextRun& icon = layout.Runs()[1];
    const TextRun& after = layout.Runs()[2];
    EXPECT_EQ(layout.RunText(before), "Gold ");
    EXPECT_EQ(icon.icon, 0);
    EXPECT_FLOAT_EQ(icon.height, float(At(40).Height())) << "the icon is one line high";
    EXPECT_FLOAT_EQ(icon.width, icon.height * 1.5f);
    EXPECT_FLOAT_EQ(icon.x, before.x + before.width);
    EXPECT_EQ(layout.RunText(after), "X1500 now");
    EXPECT_FLOAT_EQ(after.x, icon.x + icon.width);
    EXPECT_EQ(LineText(layout, 0), "Gold #X1500 now");

    // The icon sticks to the word after it when wrapping.
    const float width = float(At(40).Height() + At(40).Measure("X1500")) + 4;
    // The box holds the icon and "X1500" but not "Gold" as well, so the break must fall at the
    // space, which is then dropped.
    layout.Build(*s_fonts, "Gold <sprite index=0>X1500", Style(40), {width, 500});
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(LineText(layout, 0), "Gold");
    EXPECT_EQ(LineText(layout, 1), "#X1500");

    layout.Build(*s_fonts, "<sprite index=0", Style(40), {2000, 100});
    EXPECT_EQ(LineText(layout, 0), "<sprite index=0") << "a broken tag stays text";
}

TEST_F(TextLayoutTest, MeasuresAtTheOutputScaleInDesignPixels) {
    TextLayout design, small;
    design.Build(*s_fonts, "Bạn nhận được 500 vàng", Style(48), {1000, 100});
    // 48 design pixels at a scale of 2/3 give a 32 pixel font; widths measured with it are
    // multiplied by 1.5 to return to design pixels.
    small.Build(*s_fonts, "Bạn nhận được 500 vàng", Style(48), {1000, 100}, 2.f / 3.f);
    EXPECT_EQ(small.PixelSize(), 32);
    EXPECT_FLOAT_EQ(small.Size().x, float(At(32).Measure("Bạn nhận được 500 vàng")) * 1.5f);
    EXPECT_NEAR(small.Size().x, design.Size().x, design.Size().x * 0.05f) << "about the same in design pixels";
}

TEST_F(TextLayoutTest, EmptyTextHasNoLines) {
    TextLayout layout;
    // Unlike a trailing newline, which opens an empty line, empty text yields no line at all.
    layout.Build(*s_fonts, "", Style(), {100, 100});
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.Size(), Vector2(0, 0));
}

TEST_F(TextLayoutTest, VietnameseRendersRealGlyphs) {
    for (const char* text : {"Tiếng Việt", "Bạn nhận được", "ỐỒỔỖỘ ắằẳẵặ ữựđ"}) {
        SCOPED_TRACE(text);
        for (bool bold : {false, true}) {
            Font& font = At(40, bold);
            EXPECT_TRUE(font.HasGlyphs(text));
            SDL_Surface* surface = font.RenderWhite(text);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->w, font.Measure(text));
            int inked = 0;
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y)
                for (int x = 0; x < surface->w; ++x) {
                    // The pitch is in bytes and may include padding, so it is divided by 4 to step
                    // through 32-bit pixels.
                    Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
                    Uint8 r, g, b, a;
                    SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
                    // Adds one for each pixel more than half opaque. Placeholder boxes would leave
                    // ink too, which is why HasGlyphs is checked first.
                    inked += a > 128;
                }
            SDL_UnlockSurface(surface);
            SDL_FreeSurface(surface);
            EXPECT_GT(inked, 100);
        }
    }
    // The first two bytes of a three-byte sequence, with the last one cut off.
    EXPECT_FALSE(At(40).HasGlyphs("\xE1\xBA")) << "malformed UTF-8 is not covered";
}

}  // namespace
}  // namespace engine
