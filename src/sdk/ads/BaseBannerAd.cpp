/*
 * Stores what callers ask of the banner and pushes it to the bridge when the bridge can take it.
 * Setters change the stored state and then call ApplyVisibility or ApplyPosition, which do nothing
 * until Initialize has run. Placement also waits for a loaded, visible banner, so it is applied
 * again after a load and after a visibility change.
 */
#include "sdk/ads/BaseBannerAd.h"

#include "engine/app/Screen.h"

namespace Ambrix {

static_assert(Internal::HasInjectList<BaseBannerAd>, "the log manager is filled by injection");

BaseBannerAd::BaseBannerAd(IServiceLocator& serviceLocator, std::unique_ptr<IBannerAdBridge> bridge)
    : _bridge(std::move(bridge)) {
    serviceLocator.ResolveInjection(*this);
}

void BaseBannerAd::Initialize() {
    _bridge->Initialize([this](bool loaded, const std::string& message) { OnLoad(loaded, message); });
    // Set after the bridge starts. A load reported from inside that call is not yet placed, and
    // the two calls below catch up.
    _initialized = true;
    ApplyVisibility();
    ApplyPosition();
}

engine::Task<bool> BaseBannerAd::Load() { return engine::Task<bool>::FromResult(_initialized); }

void BaseBannerAd::OnLoad(bool loaded, const std::string& message) {
    if (loaded) {
        DispatchLoaded();
        // A position chosen before the load was only stored, so it is sent now.
        ApplyPosition();
    } else {
        DispatchFailedToLoad(message);
    }
}

void BaseBannerAd::SetIsVisible(bool visible) {
    // Requests are counted, so two shows and one hide leave 1 and the banner stays visible. The
    // count can go below zero: a hide made first needs two shows to outweigh it.
    _counter += visible ? 1 : -1;
    ApplyVisibility();
}

void BaseBannerAd::SetRelativePosition(AdPosition position) {
    if (_relativePosition == position) return;
    _relativePosition = position;
    // The last setter that makes a change picks the mode: an edge here, a pixel point in
    // SetPosition and SetAnchor.
    _useRelativePosition = true;
    ApplyPosition();
}

void BaseBannerAd::SetPosition(engine::Vector2 position) {
    if ((position - Position()).SqrLength() < kSqrEpsilon) return;
    _position = position;
    _useRelativePosition = false;
    ApplyPosition();
}

void BaseBannerAd::SetAnchor(engine::Vector2 anchor) {
    if ((anchor - Anchor()).SqrLength() < kSqrEpsilon) return;
    _anchor = anchor;
    _useRelativePosition = false;
    ApplyPosition();
}

void BaseBannerAd::ApplyVisibility() {
    if (!_initialized) return;
    _bridge->SetVisible(_counter > 0);
    ApplyPosition();
}

void BaseBannerAd::ApplyPosition() {
    if (!_initialized || !IsLoaded() || !IsVisible()) return;
    if (_useRelativePosition) {
        _bridge->SetPosition(RelativePosition());
        return;
    }
    // Our position is measured from the screen's bottom-left with an anchor on the banner; the
    // bridge wants the banner's top-left corner measured from the screen's top-left.
    float h = static_cast<float>(engine::Screen::height());
    engine::Vector2 p = Position(), a = Anchor(), s = Size();
    // On a screen 1920 high, a 320 by 50 banner at (540, 100) with anchor (0.5, 0) gets x = 540 -
    // 160 = 380 and y = 1920 - 100 - 50 = 1770. Its lower edge is then at 1820, 100 above the
    // bottom.
    _bridge->SetPosition(engine::Vector2{p.x - a.x * s.x, h - p.y - (1 - a.y) * s.y});
}

}  // namespace Ambrix
