#pragma once
// How the fixed design area (1920 x 1080) sits in an output of any size: scaled uniformly to
// fit and centred, with bars on the sides that are too long. The same rounding as
// SDL_RenderSetLogicalSize, so positions agree with what the renderer draws.

#include "engine/core/Math.h"

namespace engine {

struct Letterbox {
    static constexpr Vector2 kDesignSize{1920, 1080};

    Rect viewport;                    ///< where the design area lands, output pixels
    float scale = 1;                  ///< output pixels per design pixel
    Vector2 design = kDesignSize;

    /// The fit of `designSize` into an output of `outputSize` pixels. A zero-sized output
    /// gives scale 0 (nothing visible) rather than dividing by zero.
    static Letterbox Fit(Vector2 outputSize, Vector2 designSize = kDesignSize);

    /// An output pixel position in design pixels (outside 0..design in the bars).
    Vector2 OutputToDesign(Vector2 outputPx) const;
    /// A design pixel position in output pixels.
    Vector2 DesignToOutput(Vector2 designPx) const;
    /// A window position (in window points, which differ from output pixels on high-DPI
    /// screens) in design pixels.
    Vector2 WindowToDesign(Vector2 windowPoint, Vector2 windowSize, Vector2 outputSize) const;
    /// True when the design position is inside the design area.
    bool ContainsDesign(Vector2 designPx) const { return Rect(0, 0, design.x, design.y).Contains(designPx); }
};

}  // namespace engine
