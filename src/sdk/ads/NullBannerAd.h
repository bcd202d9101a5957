/*
 * Keeps visibility and placement as plain values that the getters read back, while the loading
 * half gives fixed answers. Observers can register through ObservedAd, but no method here
 * dispatches a load outcome to them.
 */
#pragma once
// The banner of a slot without a network unit: never loads, shows nothing, keeps what it is set.

#include "sdk/ads/IBannerAd.h"
#include "sdk/ads/ObservedAd.h"

namespace Ambrix {

class NullBannerAd final : public ObservedAd<IBannerAd> {
public:
    bool IsLoaded() const override { return false; }
    void Initialize() override {}
    // Finishes at once with false and does not call DispatchFailedToLoad, so only the caller
    // learns of it.
    engine::Task<bool> Load() override { return engine::Task<bool>::FromResult(false); }
    void Dispose() override {}

    bool IsVisible() const override { return _isVisible; }
    // The last call wins: show, show, hide leaves it false.
    void SetIsVisible(bool visible) override { _isVisible = visible; }
    AdPosition RelativePosition() const override { return _relativePosition; }
    // Edge and pixel placement are stored apart; setting one does not alter the other.
    void SetRelativePosition(AdPosition position) override { _relativePosition = position; }
    engine::Vector2 Position() const override { return _position; }
    void SetPosition(engine::Vector2 position) override { _position = position; }
    engine::Vector2 Anchor() const override { return _anchor; }
    void SetAnchor(engine::Vector2 anchor) override { _anchor = anchor; }
    engine::Vector2 Size() const override { return {}; }

private:
    bool _isVisible = false;
    AdPosition _relativePosition = AdPosition::Top;
    engine::Vector2 _position{};
    engine::Vector2 _anchor{};
};

}  // namespace Ambrix
