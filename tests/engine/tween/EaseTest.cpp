/*
 * Checks the easing curves as plain functions from time to progress. One test pins both ends of
 * each listed curve, one compares single points with values worked out by hand, and one checks
 * that In and Out versions are reflections of each other.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The end point test loops over this list, so a new Ease is covered there only once it is added
// here.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
                              Ease::InQuad,    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,
                              Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
                              Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::OutBounce};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EaseFunction(e, 0.f), 0.f);
        EXPECT_EQ(EaseFunction(e, 1.f), 1.f);
        // Out of range times clamp, so a tween overshooting its end by rounding stays put.
        EXPECT_EQ(EaseFunction(e, -0.5f), 0.f);
        EXPECT_EQ(EaseFunction(e, 1.5f), 1.f);
        // NaN fails every comparison, so a simple clamp would let it through; it has to count as
        // 0.
        EXPECT_EQ(EaseFunction(e, std::nanf("")), 0.f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad shows how the halves join: at 0.25 it is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it
    // is 1 - 0.125 = 0.875. The Back and Elastic rows leave the range 0 to 1, so results must not
    // be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},   // first overshoot, period 0.3
        {Ease::InElastic, 0.9f, -0.25f},   // the mirror of it
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1.f},  // first landing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << EaseName(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseFunction(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, InAndOutCurvesMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},
                                           {Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},
                                           {Ease::InBack, Ease::OutBack},
                                           {Ease::InElastic, Ease::OutElastic}};
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        // The time is reflected as well as the value. At 0.25 InQuad gives 0.0625, and OutQuad at
        // 0.75 gives 0.9375, which is 1 - 0.0625.
        for (float t = 0.05f; t < 1; t += 0.1f) EXPECT_NEAR(EaseFunction(in, t), 1 - EaseFunction(out, 1 - t), 1e-5f);
    }
}

}  // namespace
}  // namespace engine
