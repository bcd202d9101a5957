#pragma once
// A banner unit over a network's banner bridge: it counts show and hide requests, keeps the
// placement (by edge, or by a pixel point and an anchor of the banner) and applies both to the
// bridge once the banner is initialised, loaded and visible.

#include "sdk/IServiceLocator.h"
#include "sdk/InjectAttribute.h"
#include "sdk/ads/IBannerAd.h"
#include "sdk/ads/IBannerAdBridge.h"
#include "sdk/ads/ObservedAd.h"
#include "sdk/analytics/ILogManager.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Ambrix {

class BaseBannerAd : public ObservedAd<IBannerAd> {
public:
    /// The members the service locator fills.
    static constexpr auto Inject() { return InjectAttribute<&BaseBannerAd::_logManager>{}; }

    /// Takes `bridge`, then fills the log manager from `serviceLocator` (throws when it holds none).
    BaseBannerAd(IServiceLocator& serviceLocator, std::unique_ptr<IBannerAdBridge> bridge);

    bool IsLoaded() const override { return _bridge->IsLoaded(); }
    /// Initialises the bridge, then applies visibility and position.
    void Initialize() override;
    /// Answers whether the unit is initialised (the bridge loads by itself).
    engine::Task<bool> Load() override;
    void Dispose() override { _bridge->Dispose(); }

    bool IsVisible() const override { return _counter > 0; }
    void SetIsVisible(bool visible) override;
    AdPosition RelativePosition() const override { return _relativePosition.value_or(AdPosition::Bottom); }
    void SetRelativePosition(AdPosition position) override;
    engine::Vector2 Position() const override { return _position.value_or(engine::Vector2{}); }
    void SetPosition(engine::Vector2 position) override;
    engine::Vector2 Anchor() const override { return _anchor.value_or(engine::Vector2{}); }
    void SetAnchor(engine::Vector2 anchor) override;
    engine::Vector2 Size() const override { return _bridge->Size(); }

    /// Values closer than this (squared distance) count as unchanged.
    static constexpr float kSqrEpsilon = 9.9999994e-11f;

private:
    void OnLoad(bool loaded, const std::string& message);
    void ApplyVisibility();
    void ApplyPosition();

    std::shared_ptr<ILogManager> _logManager;
    std::unique_ptr<IBannerAdBridge> _bridge;
    bool _initialized = false;
    std::int32_t _counter = 0;
    bool _useRelativePosition = true;
    std::optional<AdPosition> _relativePosition;
    std::optional<engine::Vector2> _position;
    std::optional<engine::Vector2> _anchor;
};

}  // namespace Ambrix
