#pragma once
// Small option types shared by the tween API.

namespace engine {

/// How a tween with more than one loop repeats.
enum class LoopType {
    Restart,      // every loop runs from the start value again
    Yoyo,         // odd loops run backwards
    Incremental,  // every loop continues from where the last one ended (sequences: Restart)
};

/// How a rotation tween turns towards its end angle.
enum class RotateMode {
    Shortest,  // the shortest way round: 350 -> 10 turns +20 (and -1080 does not turn at all)
    Full,      // through every degree in between: 350 -> 10 turns -340, 0 -> 720 two full turns
};

/// How a path tween joins its points.
enum class PathType {
    Linear,      // straight lines
    CatmullRom,  // a smooth curve through every point
};

}  // namespace engine
