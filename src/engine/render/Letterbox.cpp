/*
 * Computes the centred, uniformly scaled viewport for a design area and converts points through
 * it. Fit sets the scale and viewport that the conversions rely on; window points are first scaled
 * to output pixels.
 */
#include "engine/render/Letterbox.h"

#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(Vector2 outputSize, Vector2 designSize) {
    Letterbox box;
    box.design = designSize;
    const float w = std::floor(outputSize.x), h = std::floor(outputSize.y);
    if (w <= 0 || h <= 0 || designSize.x <= 0 || designSize.y <= 0) {
        box.scale = 0;
        box.viewport = Rect(0, 0, 0, 0);
        return box;
    }
    const float want = designSize.x / designSize.y;
    const float real = w / h;
    // Nearly equal aspects fill the whole output, so rounding cannot leave a sliver of bar.
    if (std::fabs(want - real) < 0.0001f) {
        box.scale = w / designSize.x;
        box.viewport = Rect(0, 0, w, h);
    } else if (want > real) {
        // Output is taller than the design: bars above and below.
        box.scale = w / designSize.x;
        float vh = std::floor(designSize.y * box.scale);
        // For 960 x 600 and the default design, scale is 0.5, the height 540 and the top bar 30.
        // Flooring puts an odd spare pixel in the lower bar.
        box.viewport = Rect(0, std::floor((h - vh) / 2), w, vh);
    } else {
        // Output is wider: bars at the sides.
        box.scale = h / designSize.y;
        float vw = std::floor(designSize.x * box.scale);
        box.viewport = Rect(std::floor((w - vw) / 2), 0, vw, h);
    }
    return box;
}

Vector2 Letterbox::OutputToDesign(Vector2 outputPx) const {
    // With nothing visible, the design centre stands in for a division by zero.
    if (scale <= 0) return {design.x / 2, design.y / 2};
    return {(outputPx.x - viewport.x) / scale, (outputPx.y - viewport.y) / scale};
}

Vector2 Letterbox::DesignToOutput(Vector2 designPx) const {
    return {viewport.x + designPx.x * scale, viewport.y + designPx.y * scale};
}

Vector2 Letterbox::WindowToDesign(Vector2 windowPoint, Vector2 windowSize, Vector2 outputSize) const {
    float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1;
    float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1;
    return OutputToDesign({windowPoint.x * sx, windowPoint.y * sy});
}

}  // namespace engine
