#pragma once
// A decoration that swims back and forth for ever: up and down, or left and right turning to
// face the way it goes. Configured in the scene (offsets, leg duration, mode); starts when the
// scene starts. Destroying a mover kills every running tween of the game: movers live as long
// as their scene, and go with it.

#include "engine/core/Component.h"

namespace reef {

class MoveAround : public engine::Component {
public:
    enum class Mode {
        /// Between the start and the start lowered by OffsetY.
        UpAndDown,
        /// Between the start and the start moved right by OffsetX; scale (0.7, 0.7, 0.7) at the
        /// far end and (-0.7, 0.7, 0.7) back at the start.
        LeftToRight,
        /// The mirror image: left by OffsetX; scale (-0.7, 0.7, 0.7) at the far end and
        /// (0.7, 0.7, 0.7) back home.
        RightToLeft,
    };
    /// The size of the decoration's picture at either end (mirrored in x to face back).
    static constexpr float kFacingScale = 0.7f;

    float OffsetX = 0;
    float OffsetY = 0;
    /// Seconds of each leg.
    float Duration = 1;
    Mode mode = Mode::UpAndDown;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace reef
