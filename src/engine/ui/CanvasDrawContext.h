#pragma once
// What a canvas hands each graphic while it draws its hierarchy: the draw list, the camera view
// that maps world units to design pixels, the opacity of the enclosing canvas groups and the
// press feedback of enclosing buttons (a shrink about a point, applied to drawing only).

#include "engine/core/Math.h"
#include "engine/render/RenderLayer.h"

#include <vector>

namespace engine {

class DrawList;

struct CanvasDrawContext {
    /// A scale by `factor` about `center`, both in design pixels.
    struct Squeeze {
        Vector2 center;
        float factor = 1;
    };

    DrawList& out;
    const CameraView& view;
    float alpha = 1;               ///< product of the enclosing canvas groups' alphas
    std::vector<Squeeze> squeezes; ///< outermost first

    CanvasDrawContext(DrawList& list, const CameraView& cameraView) : out(list), view(cameraView) {}

    /// A world point in design pixels, after the press feedback in force.
    Vector2 ToDesign(Vector2 world) const {
        Vector2 p = view.WorldToDesign(world);
        // Each centre was taken with the outer squeezes already applied, so apply outermost first.
        for (const Squeeze& s : squeezes) p = s.center + (p - s.center) * s.factor;
        return p;
    }
    /// How much the press feedback in force magnifies lengths.
    float Magnification() const {
        float k = 1;
        for (const Squeeze& s : squeezes) k *= s.factor;
        return k;
    }
};

}  // namespace engine
