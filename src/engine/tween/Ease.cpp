/*
 * Turns normalised time into progress with one closed formula per curve, and gives each curve its
 * display name. EaseFunction settles the end points first, so the formulas only see t strictly
 * between 0 and 1. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
// Gives an overshoot of about 10%: OutBack peaks near 1.1 at t = 0.58.
constexpr float kBackOvershoot = 1.70158f;
// Elastic curves use amplitude 1 and a period of 0.3 (0.45 for in-out) of the duration.
constexpr float kElasticStep = 2 * kPi / 3;       // 2*pi / (0.3 * 10)
constexpr float kElasticInOutStep = 2 * kPi / 4.5f;

// Four parabolas of equal steepness, each shifted to its own low point, meeting at height 1. For t
// = 0.5 the second applies: t becomes about -0.045, giving 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

// NaN fails the t > 0 test and so gives 0.
float EaseFunction(Ease ease, float t) {
    // Exact endpoints whatever rounding the formulas below would give.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The second half mirrors the first, and both give 0.5 in the middle; t = 0.75 gives 1 -
        // 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InBack: return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
        // Equals 1 - InBack(1 - t), so the dip below 0 at the start becomes a rise above 1 near
        // the end.
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticStep);
        // The power of two damps the swing around 1: at t = 0.15 the sine is 1 and the result
        // about 1.35.
        case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticStep) + 1;
        // At t = 0.5 both powers are 1 and the sine is -1, so the halves join at 0.5.
        case Ease::InOutElastic:
            if (t < 0.5f) return -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutStep)) / 2;
            return std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutStep) / 2 + 1;
        case Ease::OutBounce: return OutBounce(t);
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::OutBounce: return "OutBounce";
    }
    return "?";
}

}  // namespace engine
