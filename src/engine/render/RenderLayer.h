#pragma once
// Something the renderer draws as one block in the frame's sorted order: all world sprites of
// one sorting order, a UI canvas, an overlay. Layers with a higher `sortingOrder` draw later
// (on top); equal orders keep registration order.

#include "engine/core/Math.h"

namespace engine {

class DrawList;

/// Maps world units to design pixels (1920 x 1080, origin top-left, y down).
struct CameraView {
    Vector2 center{0, 0};
    float orthographicSize = 5;  // half the visible height in world units
    float designWidth = 1920;
    float designHeight = 1080;

    float PixelsPerUnit() const { return designHeight / (2 * orthographicSize); }
    Vector2 WorldToDesign(Vector2 w) const {
        float ppu = PixelsPerUnit();
        return {(w.x - center.x) * ppu + designWidth / 2, designHeight / 2 - (w.y - center.y) * ppu};
    }
    Vector2 DesignToWorld(Vector2 p) const {
        float ppu = PixelsPerUnit();
        return {(p.x - designWidth / 2) / ppu + center.x, (designHeight / 2 - p.y) / ppu + center.y};
    }
};

class IRenderLayer {
public:
    virtual ~IRenderLayer() = default;
    virtual int sortingOrder() const = 0;
    /// False skips the layer this frame (inactive canvas).
    virtual bool visible() const { return true; }
    /// Appends this layer's commands in back-to-front order.
    virtual void Render(DrawList& out, const CameraView& view) = 0;
};

}  // namespace engine
