#pragma once
// What a banner unit asks of its network: create and load the banner view, show, hide and
// place it.

#include "engine/core/Math.h"
#include "sdk/ads/AdPosition.h"

#include <functional>
#include <string>

namespace Ambrix {

class IBannerAdBridge {
public:
    virtual ~IBannerAdBridge() = default;
    /// Creates the banner and starts loading; `loadCallback` is called on every load outcome.
    virtual void Initialize(std::function<void(bool loaded, const std::string& message)> loadCallback) = 0;
    /// True once a load has succeeded.
    virtual bool IsLoaded() const = 0;
    /// The banner's size in screen pixels.
    virtual engine::Vector2 Size() const = 0;
    virtual void SetVisible(bool visible) = 0;
    /// Places the banner's top-left corner at `position` pixels from the screen's top-left.
    virtual void SetPosition(engine::Vector2 position) = 0;
    /// Places it at the top or bottom; any other value is an out-of-range error.
    virtual void SetPosition(AdPosition position) = 0;
    virtual float GetDensity() = 0;
    /// Destroys the banner view.
    virtual void Dispose() = 0;
};

}  // namespace Ambrix
