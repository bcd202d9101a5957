/*
 * Checks how the 1920x1080 design area is scaled and centred in an output of another shape, and
 * how positions convert between window, output and design pixels.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Letterbox, FitsTheDesignAreaIntoAnyOutput) {
    struct Case {
        Vector2 output;
        float scale;
        Rect viewport;
    };
    // The smaller of the two ratios decides the scale. For 1000x1000 that is 1000 / 1920; the
    // height 562.5 is cut to 562 whole pixels, and (1000 - 562) / 2 leaves 219 above.
    const Case cases[] = {
        {{1920, 1080}, 1, {0, 0, 1920, 1080}},
        {{1280, 720}, 2.f / 3.f, {0, 0, 1280, 720}},
        {{2560, 1080}, 1, {320, 0, 1920, 1080}},          // wider: bars left and right
        {{1920, 1200}, 1, {0, 60, 1920, 1080}},           // taller: bars above and below
        {{1000, 1000}, 1000.f / 1920.f, {0, 219, 1000, 562}},
        {{0, 720}, 0, {0, 0, 0, 0}},                      // minimised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output.x << "x" << c.output.y);
        Letterbox box = Letterbox::Fit(c.output);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.viewport, c.viewport);
    }
}

TEST(Letterbox, MapsWindowAndOutputPixelsToDesignPixels) {
    Letterbox bars = Letterbox::Fit({2560, 1080});
    EXPECT_EQ(bars.OutputToDesign({320, 0}), Vector2(0, 0));
    EXPECT_EQ(bars.OutputToDesign({1280, 540}), Vector2(960, 540));
    // The left bar is 320 wide, so x becomes (100 - 320) / 1 = -220; it is not clamped to the
    // area.
    EXPECT_EQ(bars.OutputToDesign({100, 10}), Vector2(-220, 10)) << "positions in a bar lie outside the area";
    EXPECT_FALSE(bars.ContainsDesign(bars.OutputToDesign({100, 10})));

    Letterbox small = Letterbox::Fit({1280, 720});
    for (Vector2 p : {Vector2(0, 0), Vector2(960, 540), Vector2(1919, 1079), Vector2(123.5f, 77.25f)}) {
        Vector2 back = small.OutputToDesign(small.DesignToOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // High-DPI: a 1280x720-point window drawn at 2560x1440 pixels.
    Letterbox hidpi = Letterbox::Fit({2560, 1440});
    // 640 points are 1280 output pixels, and at scale 2560 / 1920 that is design x 960.
    EXPECT_EQ(hidpi.WindowToDesign({640, 360}, {1280, 720}, {2560, 1440}), Vector2(960, 540));
    EXPECT_EQ(hidpi.WindowToDesign({1280, 720}, {1280, 720}, {2560, 1440}), Vector2(1920, 1080));
}

}  // namespace
}  // namespace engine
