#pragma once
// A banner unit: placed on screen by edge or by pixels and shown while show requests outnumber
// hide requests.

#include "engine/core/Math.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/IAd.h"

namespace Ambrix {

class IBannerAd : public IAd {
public:
    /// True while it is requested visible.
    virtual bool IsVisible() const = 0;
    /// true adds a show request, false takes one away.
    virtual void SetIsVisible(bool visible) = 0;
    /// The edge it sits at when placed by edge.
    virtual AdPosition RelativePosition() const = 0;
    /// Places it by edge from now on.
    virtual void SetRelativePosition(AdPosition position) = 0;
    /// The pixel point it is placed at (from the screen's bottom-left corner).
    virtual engine::Vector2 Position() const = 0;
    /// Places it by pixels from now on.
    virtual void SetPosition(engine::Vector2 position) = 0;
    /// The point of the banner (fractions of its size from its left and bottom edges) put at Position.
    virtual engine::Vector2 Anchor() const = 0;
    virtual void SetAnchor(engine::Vector2 anchor) = 0;
    /// Its size in screen pixels; (0, 0) until loaded.
    virtual engine::Vector2 Size() const = 0;
};

}  // namespace Ambrix
