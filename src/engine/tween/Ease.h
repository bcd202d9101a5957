#pragma once
// Easing curves: maps of normalised time 0..1 to progress. Every curve starts at exactly 0 and
// ends at exactly 1; Back and Elastic overshoot in between.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    OutBounce,
};

/// Progress of `ease` at normalised time `t`; t <= 0 gives 0 and t >= 1 gives 1 exactly.
float EaseFunction(Ease ease, float t);

/// Display name ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);

}  // namespace engine
