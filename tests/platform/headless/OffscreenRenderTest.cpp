// Draw lists rendered offscreen and checked pixel by pixel. Most cases run twice: through the
// software canvas that OffscreenTarget uses, and through SDL's own renderer calls (the window
// path) on a software renderer, so both backends are held to the same picture.

#include "platform/headless/OffscreenTarget.h"

#include "engine/app/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace engine {
namespace {

// Renders draw lists into memory and compares chosen pixels with expected colours. The
// parameterised fixture builds one of two targets, the OffscreenTarget canvas or SdlPathTarget on
// SDL's software renderer. A test fills the fixture's list, calls Draw and reads back with At,
// which maps design positions (1920 x 1080) through the letterbox to output pixels. Both fixtures
// share sprites and fonts through g_libs, which must exist before a target is built. The
// OffscreenMemory tests load their own libraries and watch decodes and kept textures, and the last
// group writes PNG files to a temporary folder.
const std::string kAssets = std::string(REEFSHOT_BUILD_DIR) + "/assets";

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{1, 1, 1};

::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 3.f / 255.f) {
    // Each colour channel may be off by three steps of 255, which absorbs rounding and blending.
    // Alpha is not compared.
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") is not near (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

// Shared libraries for the whole suite: fonts and images load once.
struct Libraries {
    // The sprite pointers below come from this library and are not freed here, so they are good
    // only while it lives.
    SpriteLibrary sprites{kAssets};
    FontLibrary fonts;
    const Sprite* square = nullptr;
    const Sprite* halves = nullptr;   // left half red, right half green, 64 x 32

    Libraries() {
        square = sprites.Load("test_square");
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        // pitch counts bytes per row, so pitch / 4 is the row stride in 32-bit pixels and stays
        // right if SDL pads the rows.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                static_cast<Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] = x < 32 ? 0xFFFF0000 : 0xFF00FF00;
        halves = sprites.AddSurface("halves", pixels);
    }
};
// Set while a suite with a shared fixture runs and null otherwise. SdlPathTarget reads it without
// a check, so build one only inside such a suite.
Libraries* g_libs = nullptr;

// A target that draws through SDL's renderer calls rather than the canvas (the window path).
class SdlPathTarget {
public:
    SdlPathTarget(int w, int h) {
        // The renderer draws into this surface and PixelAt reads it as 32-bit pixels, so it needs
        // a four-byte format and must outlive the renderer.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        m_drawer = std::make_unique<SdlRenderer>(m_renderer, g_libs->sprites, g_libs->fonts);
    }
    ~SdlPathTarget() {
        // The drawer works through the renderer, so it goes first. Left to member destruction it
        // would end only after the renderer and the surface were gone.
        m_drawer.reset();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    void Render(const DrawList& list, Color background) {
        m_drawer->Clear(background);
        m_drawer->Render(list);
        // SDL may queue draw calls; presenting carries them out, so that PixelAt finds the
        // finished picture in the surface.
        SDL_RenderPresent(m_renderer);
    }
    // There is no range check: x and y must lie inside the surface.
    Color PixelAt(int x, int y) const {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<const Uint32*>(m_surface->pixels)[y * m_surface->pitch / 4 + x], m_surface->format,
                    &r, &g, &b, &a);
        return Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
    }
    SdlRenderer& Renderer() { return *m_drawer; }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderer> m_drawer;
};

enum class Path { Canvas, Sdl };

// After Resize exactly one of m_canvas and m_sdl is set, and Draw, Renderer and At pick their path
// by testing m_canvas. A new helper has to make the same choice.
class OffscreenRender : public ::testing::TestWithParam<Path> {
protected:
    static void SetUpTestSuite() { g_libs = new Libraries(); }
    static void TearDownTestSuite() {
        delete g_libs;
        g_libs = nullptr;
    }
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so the tests can
        // dereference both sprites without checking.
        ASSERT_NE(g_libs->square, nullptr);
        ASSERT_NE(g_libs->halves, nullptr);
        // The output has the design's own size here, so a design pixel is an output pixel unless a
        // test resizes.
        Resize(1920, 1080);
    }
    // Replaces the target but keeps the draw list. Both pointers are cleared first, so the target
    // of the old size is gone before the new one is built.
    void Resize(int w, int h) {
        m_width = w;
        m_height = h;
        m_canvas.reset();
        m_sdl.reset();
        if (GetParam() == Path::Canvas) m_canvas = std::make_unique<OffscreenTarget>(g_libs->sprites, g_libs->fonts, w, h);
        else m_sdl = std::make_unique<SdlPathTarget>(w, h);
    }
    void Draw(Color background = kBlack) {
        if (m_canvas) m_canvas->Render(list, background);
        else m_sdl->Render(list, background);
    }
    SdlRenderer& Renderer() { return m_canvas ? m_canvas->Renderer() : m_sdl->Renderer(); }
    // The colour at a design-pixel position.
    Color At(float x, float y) {
        // At 1280 x 1024 the scale is 2/3 and the picture 720 pixels high, which leaves bars of
        // 152: design (0, 0) becomes output (0, 152).
        Vector2 p = Letterbox::Fit({float(m_width), float(m_height)}).DesignToOutput({x, y});
        // floor keeps a position just below zero at -1; a plain cast would pull it into pixel 0.
        int px = int(std::floor(p.x)), py = int(std::floor(p.y));
        return m_canvas ? m_canvas->PixelAt(px, py) : m_sdl->PixelAt(px, py);
    }
    // `at` is the quad's centre unless the pivot is changed. Callers adjust the returned entry at
    // once, before they add another item.
    SpriteDraw& Square(Vector2 at, Vector2 size, float rotation = 0, Color tint = kRed) {
        return list.AddSprite(*g_libs->square, at, size, rotation, tint);
    }

    DrawList list;
    std::unique_ptr<OffscreenTarget> m_canvas;
    std::unique_ptr<SdlPathTarget> m_sdl;
    int m_width = 0;
    int m_height = 0;
};

// The quad covers x 300 to 500 and y 250 to 350. Apart from the centre, each probe lies 5 pixels
// inside or outside an edge.
TEST_P(OffscreenRender, QuadLandsWhereItIsPlaced) {
    Square({400, 300}, {200, 100});
    Draw();
    EXPECT_TRUE(Near(At(400, 300), kRed));
    EXPECT_TRUE(Near(At(305, 255), kRed));
    EXPECT_TRUE(Near(At(495, 345), kRed));
    EXPECT_TRUE(Near(At(295, 300), kBlack));
    EXPECT_TRUE(Near(At(400, 355), kBlack));
}

TEST_P(OffscreenRender, RotatesCounterClockwiseAboutThePivot) {
    Square({960, 540}, {400, 40}, 90);
    Square({400, 400}, {400, 40}, 45, kGreen);
    SpriteDraw& corner = Square({1400, 700}, {200, 200}, 90, kBlue);
    corner.pivot = {0, 0};  // turns about its top-left corner
    Draw();
    EXPECT_TRUE(Near(At(960, 400), kRed)) << "a bar turned a quarter stands upright";
    // This point is inside the bar as first laid out (x 760 to 1160) but outside it once turned (x
    // 940 to 980).
    EXPECT_TRUE(Near(At(1100, 540), kBlack));
    // A point 150 pixels along the bar, which reaches 200 from its centre. d is about 106, and y
    // grows downwards, so 400 - d is above the centre.
    const float d = 150 * std::sqrt(0.5f);
    EXPECT_TRUE(Near(At(400 + d, 400 - d), kGreen)) << "counter-clockwise: the right end rises";
    EXPECT_TRUE(Near(At(400 + d, 400 + d), kBlack));
    // Unturned, the quad would cover y 700 to 900. A quarter turn about (1400, 700) brings it to y
    // 500 to 700 with the same x range, so the probe at y 800 must be empty.
    EXPECT_TRUE(Near(At(1500, 600), kBlue)) << "the quad swings up about its corner";
    EXPECT_TRUE(Near(At(1500, 800), kBlack));
}

TEST_P(OffscreenRender, TintAlphaBlendsAndAdditiveAdds) {
    Square({400, 400}, {200, 200}, 0, Color(1, 0, 0, 0.5f));
    Square({800, 400}, {200, 200}, 0, Color(1, 0, 0, 0)).blend = BlendMode::Alpha;
    Square({1200, 400}, {200, 200}).blend = BlendMode::Additive;
    Draw(kBlue);
    // Half of red over half of blue. The additive quad below keeps all of the blue and adds red,
    // which gives (1, 0, 1).
    EXPECT_TRUE(Near(At(400, 400), Color(0.5f, 0, 0.5f)));
    EXPECT_TRUE(Near(At(800, 400), kBlue)) << "fully transparent draws nothing";
    EXPECT_TRUE(Near(At(1200, 400), Color(1, 0, 1)));
}

TEST_P(OffscreenRender, FillAmountCutsTheSprite) {
    struct Case {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        // A quarter from the left covers x 760 to 860, so 800 is red and 900 black. A quarter pie
        // clockwise from the top fills the upper right part. Three quarters clockwise from the
        // bottom pass left, top and upper right, leaving the lower right empty.
        Vector2 shown, hidden;
    };
    // The quad spans x 760..1160, y 440..640 (centre 960, 540).
    const Case cases[] = {
        {"left quarter", FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, {800, 540}, {900, 540}},
        {"right quarter", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, {1120, 540}, {1020, 540}},
        {"bottom half", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, {960, 600}, {960, 480}},
        {"top half", FillMethod::Vertical, FillOrigin::Top, true, 0.5f, {960, 480}, {960, 600}},
        {"pie from top, clockwise", FillMethod::Radial360, FillOrigin::Top, true, 0.25f, {1060, 490}, {860, 490}},
        {"pie from top, anticlockwise", FillMethod::Radial360, FillOrigin::Top, false, 0.25f, {860, 490}, {1060, 490}},
        {"three quarters from bottom", FillMethod::Radial360, FillOrigin::Bottom, true, 0.75f, {1060, 490}, {1060, 590}},
        {"pie from the left", FillMethod::Radial360, FillOrigin::Left, true, 0.5f, {960, 470}, {960, 610}},
        {"nothing", FillMethod::Horizontal, FillOrigin::Left, true, 0.f, {1100, 700}, {960, 540}},
        {"over full clamps", FillMethod::Vertical, FillOrigin::Bottom, true, 3.f, {960, 460}, {960, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives a case; without this, the bars of earlier
        // cases would show through the cut parts.
        list.Clear();
        SpriteDraw& bar = Square({960, 540}, {400, 200});
        bar.fill = c.method;
        bar.fillOrigin = c.origin;
        bar.fillClockwise = c.clockwise;
        // An amount of 3 counts as 1: the quad is red up to y 460, and the probe at y 700 lies
        // below it.
        bar.fillAmount = c.amount;
        Draw();
        // With an amount of 0 there is no filled point to probe, only the centre, which must be
        // black.
        if (c.amount > 0) {
            EXPECT_TRUE(Near(At(c.shown.x, c.shown.y), kRed));
        }
        EXPECT_TRUE(Near(At(c.hidden.x, c.hidden.y), kBlack));
    }
}

TEST_P(OffscreenRender, FlipsRegionsAndGreyApplyToTheImage) {
    list.AddSprite(*g_libs->halves, {400, 300}, {400, 200});
    list.AddSprite(*g_libs->halves, {1200, 300}, {400, 200}).flipX = true;
    SpriteDraw& cut = list.AddSprite(*g_libs->halves, {400, 800}, {400, 200});
    cut.flipX = true;
    cut.fill = FillMethod::Horizontal;
    cut.fillAmount = 0.5f;  // the left half of the quad, which now shows the image's right half
    SpriteDraw& region = list.AddSprite(*g_libs->halves, {1000, 800}, {200, 200});
    region.hasSource = true;
    // This is the green half of the 64-pixel image, so the whole quad is green. With the sprite's
    // own region its left part, probed at x 920, would be red.
    region.source = Rect(32, 0, 32, 32);
    Square({1500, 800}, {200, 200}, 0, kWhite).grey = true;
    list.AddSprite(*g_libs->halves, {1800, 800}, {200, 200}).grey = true;
    Draw();
    EXPECT_TRUE(Near(At(300, 300), kRed));
    EXPECT_TRUE(Near(At(500, 300), kGreen));
    EXPECT_TRUE(Near(At(1100, 300), kGreen));
    EXPECT_TRUE(Near(At(1300, 300), kRed));
    EXPECT_TRUE(Near(At(300, 800), kGreen));
    EXPECT_TRUE(Near(At(500, 800), kBlack));
    EXPECT_TRUE(Near(At(920, 740), kGreen)) << "a source region replaces the sprite's own";
    EXPECT_TRUE(Near(At(1080, 860), kGreen));
    EXPECT_TRUE(Near(At(1500, 800), kWhite)) << "grey keeps white white";
    // This quad spans x 1700 to 1900, so 1750 falls in the red half and 1850 in the green one.
    // Grey weighs the channels differently: full red gives about 0.3 and full green about 0.59.
    Color greyRed = At(1750, 800), greyGreen = At(1850, 800);
    EXPECT_TRUE(Near(greyRed, Color(0.3f, 0.3f, 0.3f), 0.02f));
    EXPECT_TRUE(Near(greyGreen, Color(0.59f, 0.59f, 0.59f), 0.02f));
}

TEST_P(OffscreenRender, ClipsNestAndPop) {
    list.PushClip({100, 100, 200, 200});
    list.AddRect({0, 0, 1920, 1080}, kWhite);
    list.PopClip();
    list.PushClip({500, 500, 1000, 1000});
    // Together with the outer clip this leaves x and y from 500 to 1000. (1100, 600) lies only in
    // the outer clip and (450, 750) only in this one, so both must stay black.
    list.PushClip({0, 0, 1000, 1000});
    list.AddRect({0, 0, 1920, 1080}, kGreen);
    list.PopClip();
    list.PopClip();
    list.PopClip();  // unmatched: ignored with a warning
    list.AddRect({1700, 100, 100, 100}, kBlue);
    // Capturing starts after the list is filled, so the expected warning has to come from drawing
    // the list, not from PopClip.
    LogCapture log;
    Draw();
    EXPECT_TRUE(Near(At(150, 150), kWhite));
    EXPECT_TRUE(Near(At(350, 350), kBlack));
    EXPECT_TRUE(Near(At(750, 750), kGreen)) << "nested clips intersect";
    EXPECT_TRUE(Near(At(1100, 600), kBlack));
    EXPECT_TRUE(Near(At(450, 750), kBlack));
    EXPECT_TRUE(Near(At(1750, 150), kBlue)) << "drawing after the last pop is not clipped";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pops a clip"));
}

TEST_P(OffscreenRender, ShapesAndLines) {
    list.AddRoundedRect({400, 400, 400, 200}, 80, kWhite);
    list.AddGradientRect({1000, 100, 400, 800}, kRed, kBlue);
    list.AddGradientRect({1500, 100, 400, 100}, kRed, kGreen, Gradient::Horizontal);
    list.AddLine({100, 900}, {900, 1000}, 12, kGreen);
    Draw();
    EXPECT_TRUE(Near(At(600, 500), kWhite));
    EXPECT_TRUE(Near(At(403, 500), kWhite));
    // The corner's circle has its centre at (480, 480) and a radius of 80. (404, 404) is about 107
    // away and so outside, while (403, 500) lies on the straight part of the left edge.
    EXPECT_TRUE(Near(At(404, 404), kBlack)) << "the corner is rounded off";
    EXPECT_TRUE(Near(At(1200, 102), kRed, 0.02f));
    EXPECT_TRUE(Near(At(1200, 898), kBlue, 0.02f));
    // Halfway down the range 100 to 900, so an even mix of both ends; a gradient without a
    // direction runs from top to bottom.
    EXPECT_TRUE(Near(At(1200, 500), Color(0.5f, 0, 0.5f), 0.03f));
    EXPECT_TRUE(Near(At(1502, 150), kRed, 0.02f));
    EXPECT_TRUE(Near(At(1898, 150), kGreen, 0.02f));
    // (500, 950) is the middle of the line. A width of 12 reaches 6 to each side, so the point 20
    // pixels lower is clear of it.
    EXPECT_TRUE(Near(At(500, 950), kGreen));
    EXPECT_TRUE(Near(At(500, 970), kBlack));
}

// Whether any pixel of the design rectangle passes `test`.
template <class Test>
bool AnyPixel(std::function<Color(float, float)> at, Rect area, Test test) {
    // Steps by one design pixel, leaves out the right and bottom edges and stops at the first hit.
    // A check that expects no hit reads the whole area.
    for (float y = area.y; y < area.yMax(); y += 1)
        for (float x = area.x; x < area.xMax(); x += 1)
            if (test(at(x, y))) return true;
    return false;
}

TEST_P(OffscreenRender, TextDrawsGlyphsAndTheInlineCoin) {
    TextStyle style;
    style.fontSize = 60;
    style.bold = true;
    list.AddText("Tiếng Việt", {100, 100, 800, 100}, style, kWhite);
    list.AddText("<sprite index=0>X1500", {100, 300, 800, 100}, style, kWhite);
    TextDraw& outlined = list.AddText("Bạn nhận được", {100, 500, 1200, 100}, style, kWhite);
    outlined.outlineWidth = 4;
    outlined.outlineColor = kRed;
    Draw();
    auto at = [&](float x, float y) { return At(x, y); };
    // A high floor on all three channels leaves out the dim edges of glyphs. Gold is told from
    // white by its low blue, and red by low green and blue.
    auto bright = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto gold = [](Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.4f; };
    auto red = [](Color c) { return c.r > 0.9f && c.g < 0.2f && c.b < 0.2f; };
    EXPECT_TRUE(AnyPixel(at, {100, 100, 400, 80}, bright));
    EXPECT_FALSE(AnyPixel(at, {100, 200, 800, 90}, bright)) << "nothing between the lines";
    const float lineHeight = 70;  // DejaVu's line box at 60 px is about 70 px high
    EXPECT_TRUE(AnyPixel(at, {100, 300, lineHeight, lineHeight}, gold)) << "the coin leads the line";
    // The search starts 5 pixels past a square one line high, so a coin drawn wider than that
    // fails here.
    EXPECT_FALSE(AnyPixel(at, {100 + lineHeight + 5, 300, 400, lineHeight}, gold));
    EXPECT_TRUE(AnyPixel(at, {100 + lineHeight, 300, 400, lineHeight}, bright));
    EXPECT_TRUE(AnyPixel(at, {100, 500, 600, lineHeight}, red)) << "the outline shows around the glyphs";
    EXPECT_TRUE(AnyPixel(at, {100, 500, 600, lineHeight}, bright));
}

TEST_P(OffscreenRender, TextIsCachedBetweenFramesAndEvictedBeyondTheBudget) {
    TextStyle style;
    list.AddText("Score 100", {0, 0, 500, 100}, style, kWhite);
    Draw();
    // Stats describe the latest Draw alone, which is why the same fields read 0 after the second
    // one.
    EXPECT_EQ(Renderer().Stats().textTexturesMade, 1);
    EXPECT_EQ(Renderer().Stats().layoutsMade, 1);
    Draw();
    EXPECT_EQ(Renderer().Stats().textTexturesMade, 0) << "an unchanged text is not rasterised again";
    EXPECT_EQ(Renderer().Stats().layoutsMade, 0);

    // Within the budget, a text not drawn for a while (a counter that moved on) still goes.
    list.Clear();
    list.AddText("Score 101", {0, 0, 500, 100}, style, kWhite);
    // Must stay above the number of idle frames after which the renderer drops a text, or "Score
    // 100" would still be counted.
    for (int frame = 0; frame < 800; ++frame) Draw();
    EXPECT_EQ(Renderer().Stats().textCacheEntries, 1u) << "the old counter's glyphs are gone";

    Renderer().SetTextCacheBudget(0);
    // Several texts in turn show that each frame drops the entry of the one before, while the text
    // being drawn is kept.
    for (const char* text : {"Score 200", "Score 300", "Score 400"}) {
        list.Clear();
        list.AddText(text, {0, 0, 500, 100}, style, kWhite);
        Draw();
        EXPECT_EQ(Renderer().Stats().textCacheEntries, 1u) << "only this frame's text survives a zero budget";
    }
}

// A background not drawn for a while gives back its prepared pixels and its scaled copy; drawn
// again, it is decoded again and looks exactly as before, and no stale scaled copy is reused.
// The one in use is drawn from its scaled copy alone: its full-size pixels go too, and it
// keeps its look without being decoded again.
TEST(OffscreenMemory, IdleBigImagesAreDroppedAndComeBackTheSame) {
    // These tests have no fixture to create g_libs, and libraries of their own start without
    // images prepared by other tests.
    SpriteLibrary sprites(kAssets);
    FontLibrary fonts;
    const Sprite* sea = sprites.Load("background_1");
    const Sprite* other = sprites.Load("background_2");
    ASSERT_NE(sea, nullptr);
    ASSERT_NE(other, nullptr);
    // A third of the design size in each direction, so a full-screen background has to be scaled
    // and a scaled copy is worth keeping.
    OffscreenTarget target(sprites, fonts, 640, 360);
    auto picture = [&](const Sprite& s) {
        DrawList list;
        list.AddSprite(s, {960, 540}, {1920, 1080});
        target.Render(list, kBlack);
        // Takes 52 rows of 128 pixels, always in the same order, so two pictures can be compared
        // index by index.
        std::vector<Color> pixels;
        for (int y = 0; y < 360; y += 7)
            for (int x = 0; x < 640; x += 5) pixels.push_back(target.PixelAt(x, y));
        return pixels;
    };
    const std::vector<Color> first = picture(*sea);
    const std::vector<Color> otherFirst = picture(*other);
    // Taken after both backgrounds have been drawn once, so their first decodes are not part of
    // the comparison.
    const int decodes = SpriteLibrary::DecodeCount();
    // Only the second background is drawn here, which leaves the first idle long enough to be
    // dropped.
    for (int frame = 0; frame < 700; ++frame) picture(*other);
    EXPECT_EQ(target.Renderer().Stats().imageTextures, 0u) << "no full-size picture stays prepared";
    EXPECT_EQ(SpriteLibrary::DecodeCount(), decodes) << "the picture in use needs no decode";
    auto differing = [](const std::vector<Color>& a, const std::vector<Color>& b) {
        // A size mismatch gives -1, which cannot pass for the 0 the checks expect. Colours are
        // compared exactly, without the tolerance of Near.
        if (a.size() != b.size()) return -1;
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) count += !(a[i].r == b[i].r && a[i].g == b[i].g && a[i].b == b[i].b);
        return count;
    };
    EXPECT_EQ(differing(picture(*other), otherFirst), 0) << "and looks as it did";
    const std::vector<Color> again = picture(*sea);
    EXPECT_EQ(SpriteLibrary::DecodeCount(), decodes + 1) << "decoded again after it was dropped";
    EXPECT_EQ(differing(again, first), 0);
}

// The wipe that brings in the next background is a linear fill of it over the current one.
// It is drawn from the next background's scaled copy, so its full-size pixels are given back
// in the very frame they were first needed (not held while the wave's dialogs arrive), and it
// shows exactly the pixels a draw straight from the full-size picture shows.
TEST(OffscreenMemory, TheWipeOfTheNextBackgroundDrawsFromItsScaledCopy) {
    SpriteLibrary sprites(kAssets);
    FontLibrary fonts;
    const Sprite* current = sprites.Load("background_1");
    const Sprite* next = sprites.Load("background_2");
    ASSERT_NE(current, nullptr);
    ASSERT_NE(next, nullptr);
    // A tint that rounds to plain white keeps the draw off the scaled copies: the reference.
    const Color direct{1, 1, 1, 0.9999f};
    struct Wipe {
        FillMethod fill;
        FillOrigin origin;
        float amount;
    };
    // On 640 x 360 the amount 0.37 cuts at 236.8 columns and 0.813 at 292.68 rows, both inside a
    // pixel, where the two ways of drawing could round differently. 0.5 falls on a whole column,
    // and 1 is the finished wipe.
    const Wipe wipes[] = {{FillMethod::Horizontal, FillOrigin::Right, 0.37f},
                          {FillMethod::Horizontal, FillOrigin::Left, 0.5f},
                          {FillMethod::Vertical, FillOrigin::Top, 0.813f},
                          {FillMethod::Horizontal, FillOrigin::Right, 1.f}};
    for (const Wipe& wipe : wipes) {
        auto frame = [&](OffscreenTarget& target, Color tint) {
            DrawList list;
            // The current background goes in first so that the wipe covers it. Both layers take
            // the tint, so the reference frame uses no scaled copy for either.
            list.AddSprite(*current, {960, 540}, {1920, 1080}).tint = tint;
            SpriteDraw& layer = list.AddSprite(*next, {960, 540}, {1920, 1080});
            layer.tint = tint;
            layer.fill = wipe.fill;
            layer.fillOrigin = wipe.origin;
            layer.fillAmount = wipe.amount;
            target.Render(list, kBlack);
            std::vector<Color> pixels;
            // Reads every column, so a vertical cut edge that is off by a single pixel is seen,
            // but only every third row.
            for (int y = 0; y < 360; y += 3)
                for (int x = 0; x < 640; ++x) pixels.push_back(target.PixelAt(x, y));
            return pixels;
        };
        OffscreenTarget reference(sprites, fonts, 640, 360);
        const std::vector<Color> expected = frame(reference, direct);
        // A new target for each wipe makes the next frame the first in which its renderer needs
        // these images.
        OffscreenTarget target(sprites, fonts, 640, 360);
        const std::vector<Color> first = frame(target, Color::White());
        EXPECT_EQ(target.Renderer().Stats().imageTextures, 0u) << "no full-size background stays after its first frame";
        const int decodes = SpriteLibrary::DecodeCount();
        const std::vector<Color> later = frame(target, Color::White());
        EXPECT_EQ(SpriteLibrary::DecodeCount(), decodes) << "the wipe goes on without decoding again";
        int differing = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            // The first frame and the later one are both held to the reference, since they may
            // draw from different copies of the image.
            differing += !(first[i].r == expected[i].r && first[i].g == expected[i].g && first[i].b == expected[i].b);
            differing += !(later[i].r == expected[i].r && later[i].g == expected[i].g && later[i].b == expected[i].b);
        }
        EXPECT_EQ(differing, 0) << "fill " << int(wipe.fill) << " amount " << wipe.amount;
    }
}

TEST_P(OffscreenRender, LetterboxesIntoOtherShapes) {
    Resize(1280, 1024);  // taller than 16:9: bars above and below
    list.AddRect({0, 0, 1920, 1080}, kWhite);
    // It covers -100 to 100 in both directions. Scaled by 2/3, the part inside ends near output x
    // 67 and y 219, and the part above would reach up to y 85 if the bar did not cut it off.
    Square({0, 0}, {200, 200}, 0, kRed);  // half of it hangs outside the design area
    Draw();
    // Reads output pixels directly, because the bars lie outside the design area that At is meant
    // for.
    auto pixel = [&](int x, int y) {
        return m_canvas ? m_canvas->PixelAt(x, y) : m_sdl->PixelAt(x, y);
    };
    EXPECT_TRUE(Near(pixel(640, 100), kBlack)) << "the bar stays clear";
    EXPECT_TRUE(Near(pixel(640, 1000), kBlack));
    EXPECT_TRUE(Near(pixel(640, 160), kWhite)) << "the design area starts at y = 152";
    EXPECT_TRUE(Near(pixel(30, 170), kRed));
    EXPECT_TRUE(Near(pixel(30, 140), kBlack)) << "nothing spills into the bar";
}

// Runs each TEST_P of the fixture once per path and puts the path's name into the test name.
INSTANTIATE_TEST_SUITE_P(BothPaths, OffscreenRender, ::testing::Values(Path::Canvas, Path::Sdl),
                         [](const auto& info) { return info.param == Path::Canvas ? "Canvas" : "Sdl"; });

class OffscreenTargetFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_libs = new Libraries(); }
    static void TearDownTestSuite() {
        delete g_libs;
        g_libs = nullptr;
    }
    void SetUp() override {
        // The process id keeps runs at the same time apart. Tests within one process reuse the
        // name, which works because TearDown removes the folder.
        m_dir = std::filesystem::temp_directory_path() / ("reefshot_offscreen_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(OffscreenTargetFiles, SavesAReadablePng) {
    OffscreenTarget target(g_libs->sprites, g_libs->fonts);
    EXPECT_EQ(target.Width(), 1280);
    EXPECT_EQ(target.Height(), 720);
    DrawList list;
    list.AddSprite(*g_libs->square, {960, 540}, {300, 300}, 0, kRed);
    target.Render(list);
    // The folder "nested" does not exist yet, so SavePng has to create it.
    const std::string path = (m_dir / "nested" / "shot.png").string();
    ASSERT_TRUE(target.SavePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 1280);
    EXPECT_EQ(back->h, 720);
    // The loader picks a pixel format to suit the file, so the picture is converted before its
    // pixels are read as 32-bit values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    // Output (640, 360) is design (960, 540), the middle of the red square. The OR sets alpha to
    // full, so the comparison covers colour only.
    EXPECT_EQ(static_cast<const Uint32*>(argb->pixels)[360 * argb->pitch / 4 + 640] | 0xFF000000u, 0xFFFF0000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);
}

TEST_F(OffscreenTargetFiles, ReportsAPngThatCannotBeWritten) {
    OffscreenTarget target(g_libs->sprites, g_libs->fonts, 64, 36);
    // A plain file stands where the path needs a folder, so the save fails whatever the user's
    // rights. The temporary stream closes at the end of the statement, so the file is in place
    // before the save.
    std::ofstream(m_dir / "plain_file") << "x";
    const std::string path = (m_dir / "plain_file" / "shot.png").string();
    LogCapture log;
    EXPECT_FALSE(target.SavePng(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
}

TEST_F(OffscreenTargetFiles, RefusesAnEmptySize) {
    // One zero side is enough: the constructor throws, so no target without pixels comes to exist.
    EXPECT_THROW(OffscreenTarget(g_libs->sprites, g_libs->fonts, 0, 720), std::runtime_error);
}

}  // namespace
}  // namespace engine
