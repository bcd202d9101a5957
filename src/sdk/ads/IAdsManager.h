#pragma once
// The SDK's advertising service: one banner, one rectangle banner and four full-screen units
// behind one front, which lets one full-screen advertisement show at a time. It is also an
// observer manager of AdsManagerObserver (full-screen load outcomes). Main thread only.

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "sdk/IObserverManager.h"
#include "sdk/ServiceAttribute.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdResult.h"
#include "sdk/ads/AdsManagerObserver.h"
#include "sdk/analytics/AdFormat.h"
#include "sdk/analytics/ParameterMap.h"

#include <functional>

namespace Ambrix {

class IAdsManager : public IObserverManager<AdsManagerObserver> {
public:
    // The banner, forwarded to its unit.
    virtual bool IsBannerAdLoaded() const = 0;
    virtual bool IsBannerAdVisible() const = 0;
    /// true adds a show request, false takes one away (two shows need two hides).
    virtual void SetIsBannerAdVisible(bool visible) = 0;
    virtual AdPosition BannerAdRelativePosition() const = 0;
    virtual void SetBannerAdRelativePosition(AdPosition position) = 0;
    virtual engine::Vector2 BannerAdPosition() const = 0;
    virtual void SetBannerAdPosition(engine::Vector2 position) = 0;
    virtual engine::Vector2 BannerAdAnchor() const = 0;
    virtual void SetBannerAdAnchor(engine::Vector2 anchor) = 0;
    virtual engine::Vector2 BannerAdSize() const = 0;

    // The rectangle banner, forwarded to its unit.
    virtual bool IsRectAdLoaded() const = 0;
    virtual bool IsRectAdVisible() const = 0;
    virtual void SetIsRectAdVisible(bool visible) = 0;
    virtual engine::Vector2 RectAdPosition() const = 0;
    virtual void SetRectAdPosition(engine::Vector2 position) = 0;
    virtual engine::Vector2 RectAdAnchor() const = 0;
    virtual void SetRectAdAnchor(engine::Vector2 anchor) = 0;
    virtual engine::Vector2 RectAdSize() const = 0;

    /// Starts the network and the units within `timeOut` seconds; `callback` (optional) hears
    /// once whether the network started in time. Later calls return the first task.
    virtual engine::Task<void> Initialize(float timeOut, std::function<void(bool)> callback = {}) = 0;
    /// Opens the network's diagnostic screen.
    virtual engine::Task<void> OpenInspector() = 0;
    /// True when the full-screen unit of `format` has an advertisement ready.
    virtual bool IsAdLoaded(AdFormat format) = 0;
    /// Shows the full-screen advertisement of `format` (AppOpen, Interstitial,
    /// RewardedInterstitial or Rewarded); answers how it ended.
    virtual engine::Task<ShowResult> ShowFullScreenAd(AdFormat format) = 0;
    /// The same with extra report parameters (they replace the standard ones of the same key).
    virtual engine::Task<ShowResult> ShowFullScreenAd(AdFormat format, const ParameterMap& extraParams) = 0;
    /// The unit's last load outcome; NotLoaded for a format without a full-screen unit.
    virtual AdResult LoadAdCode(AdFormat adFormat) = 0;
    /// The unit's last show outcome; NotLoaded for a format without a full-screen unit.
    virtual AdResult ShowAdCode(AdFormat adFormat) = 0;
};

}  // namespace Ambrix

AMBRIX_SERVICE_TYPE(Ambrix::IAdsManager);
