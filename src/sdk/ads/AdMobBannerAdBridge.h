#pragma once
// The banner (or rectangle banner) of one AdMob unit: a banner view at the bottom of the screen
// that loads by itself, shown, hidden and placed for the banner unit.

#include "sdk/ads/IAdMobAdListener.h"
#include "sdk/ads/IBannerAdBridge.h"

#include "platform/admob/BannerView.h"

#include <memory>
#include <string>

namespace Ambrix::Internal {

class AdMobBannerAdBridge final : public IBannerAdBridge {
public:
    /// `listener` hears the paid impressions and must outlive the bridge.
    AdMobBannerAdBridge(std::string id, bool isAdaptive, bool isRect, IAdMobAdListener& listener);
    ~AdMobBannerAdBridge() override;

    /// Creates the view at the bottom (medium rectangle, adaptive full-width or standard size)
    /// and loads it; every loaded event sets the size and calls back (true, "").
    void Initialize(std::function<void(bool loaded, const std::string& message)> loadCallback) override;
    bool IsLoaded() const override { return _isLoaded; }
    engine::Vector2 Size() const override { return _size; }
    void SetVisible(bool visible) override;
    /// Pixels, divided by the device scale and truncated to dp.
    void SetPosition(engine::Vector2 position) override;
    /// Top or Bottom; std::out_of_range for any other value.
    void SetPosition(AdPosition position) override;
    float GetDensity() override { return 0; }
    void Dispose() override;

private:
    std::string _id;
    bool _isAdaptive;
    bool _isRect;
    IAdMobAdListener& _listener;
    std::unique_ptr<engine::standin::admob::BannerView> _ad;
    bool _isLoaded = false;
    engine::Vector2 _size{};
};

}  // namespace Ambrix::Internal
