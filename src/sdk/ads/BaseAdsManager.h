#pragma once
// The SDK's single owner of the advertisement units: a banner, a rectangle banner and the four
// full-screen units that a network bridge creates. It starts the network and the units within a
// time-out, routes every paid impression to analytics, lets one full-screen advertisement show
// at a time (and none for a second after it ended), silences music and sound and blocks input
// during a show, tells its observers about full-screen load outcomes, and, when asked to,
// reports every show. Main thread only; every awaited step resumes there.

#include "engine/async/Task.h"
#include "sdk/IAudioManager.h"
#include "sdk/InterfaceList.h"
#include "sdk/ObserverHandle.h"
#include "sdk/ObserverManager.h"
#include "sdk/ads/IAdBridge.h"
#include "sdk/ads/IAdListener.h"
#include "sdk/ads/IAdsManager.h"
#include "sdk/analytics/IAnalyticsManager.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Ambrix {

class BaseAdsManager : public IAdsManager, public IAdListener {
public:
    using Interfaces = InterfaceList<IAdsManager>;

    /// Milliseconds after a show during which new shows are answered Capped.
    static constexpr double kLockReleaseMilliseconds = 1000;

    /// Creates the six units through `bridge` (owned) and registers on them; `bannerAdLoadedCallback`
    /// (optional) is called whenever the banner loads. `analyticsManager` and `audioManager` must
    /// not be null.
    BaseAdsManager(std::unique_ptr<IAdBridge> bridge, std::function<void()> bannerAdLoadedCallback,
                   std::shared_ptr<IAnalyticsManager> analyticsManager, std::shared_ptr<IAudioManager> audioManager,
                   bool trackAnalytic);
    ~BaseAdsManager() override;
    BaseAdsManager(const BaseAdsManager&) = delete;
    BaseAdsManager& operator=(const BaseAdsManager&) = delete;

    // IObserverManager<AdsManagerObserver>
    std::int32_t AddObserver(AdsManagerObserver observer) override { return _observers.AddObserver(std::move(observer)); }
    bool RemoveObserver(std::int32_t id) override { return _observers.RemoveObserver(id); }
    void DispatchEvent(const std::function<void(const AdsManagerObserver&)>& dispatcher) override {
        _observers.DispatchEvent(dispatcher);
    }

    bool IsBannerAdLoaded() const override { return _bannerAd->IsLoaded(); }
    bool IsBannerAdVisible() const override { return _bannerAd->IsVisible(); }
    void SetIsBannerAdVisible(bool visible) override { _bannerAd->SetIsVisible(visible); }
    AdPosition BannerAdRelativePosition() const override { return _bannerAd->RelativePosition(); }
    void SetBannerAdRelativePosition(AdPosition position) override { _bannerAd->SetRelativePosition(position); }
    engine::Vector2 BannerAdPosition() const override { return _bannerAd->Position(); }
    void SetBannerAdPosition(engine::Vector2 position) override { _bannerAd->SetPosition(position); }
    engine::Vector2 BannerAdAnchor() const override { return _bannerAd->Anchor(); }
    void SetBannerAdAnchor(engine::Vector2 anchor) override { _bannerAd->SetAnchor(anchor); }
    engine::Vector2 BannerAdSize() const override { return _bannerAd->Size(); }

    bool IsRectAdLoaded() const override { return _rectAd->IsLoaded(); }
    bool IsRectAdVisible() const override { return _rectAd->IsVisible(); }
    void SetIsRectAdVisible(bool visible) override { _rectAd->SetIsVisible(visible); }
    engine::Vector2 RectAdPosition() const override { return _rectAd->Position(); }
    void SetRectAdPosition(engine::Vector2 position) override { _rectAd->SetPosition(position); }
    engine::Vector2 RectAdAnchor() const override { return _rectAd->Anchor(); }
    void SetRectAdAnchor(engine::Vector2 anchor) override { _rectAd->SetAnchor(anchor); }
    engine::Vector2 RectAdSize() const override { return _rectAd->Size(); }

    /// Completes when the first of these completes: the network task (start the bridge, then
    /// initialise every unit whatever it answered, then report the answer), the time-out
    /// (report false), the analytics manager's start, the audio manager's start. The callback
    /// hears once; the losers run on to their end. Later calls return the first task.
    engine::Task<void> Initialize(float timeOut, std::function<void(bool)> callback = {}) override;
    engine::Task<void> OpenInspector() override { return _bridge->OpenInspector(); }
    bool IsAdLoaded(AdFormat format) override;
    engine::Task<ShowResult> ShowFullScreenAd(AdFormat format) override;
    engine::Task<ShowResult> ShowFullScreenAd(AdFormat format, const ParameterMap& extraParams) override;
    AdResult LoadAdCode(AdFormat adFormat) override;
    AdResult ShowAdCode(AdFormat adFormat) override;

    /// True at once when the unit of `format` is loaded; otherwise waits for its next load
    /// outcome, or false after `timeOutSeconds`.
    engine::Task<bool> WaitForAdLoaded(AdFormat format, float timeOutSeconds);

    /// Forwards the revenue of one impression to the analytics manager's LogAdRevenue.
    void OnAdPaid(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                  const std::string& currencyCode, AdFormat format, const std::string& adUnit) override;

    /// The "ad_format" report text of a full-screen format ("app_open"...); empty for others.
    static std::string FormatReportText(AdFormat format);
    /// The completion event of a full-screen format ("conv_rewarded_completed"...); empty for others.
    static std::string CompletionEvent(AdFormat format);

    /// True from the start of a show until a second after its end (tests).
    bool IsAdLocked() const { return _adLocker; }
    /// True while a show is in progress (tests).
    bool IsDisplayingAd() const { return _isDisplayingAd; }
    /// The unit of a full-screen format, or null (tests).
    std::shared_ptr<IFullScreenAd> FullScreenAd(AdFormat format) const;
    /// The banner and rectangle units (tests).
    const std::shared_ptr<IBannerAd>& BannerAd() const { return _bannerAd; }
    const std::shared_ptr<IBannerAd>& RectAd() const { return _rectAd; }

private:
    struct InitState;
    engine::Task<ShowResult> ShowStep(AdFormat format);
    static engine::Task<void> NetworkTask(BaseAdsManager* self, std::weak_ptr<bool> alive,
                                          std::shared_ptr<InitState> state);
    static engine::Task<void> TimeOutTask(int milliseconds, std::shared_ptr<InitState> state);
    static engine::Task<void> FirstOf(engine::Task<std::size_t> race);

    std::unique_ptr<IAdBridge> _bridge;
    std::shared_ptr<IAnalyticsManager> _analyticsManager;
    std::shared_ptr<IAudioManager> _audioManager;
    std::shared_ptr<IBannerAd> _bannerAd;
    std::shared_ptr<IBannerAd> _rectAd;
    std::map<AdFormat, std::shared_ptr<IFullScreenAd>> _fullScreenAds;  // AppOpen..Rewarded by value = the order
    bool _trackAnalytic;
    engine::Task<void> _initializer;
    bool _adLocker = false;
    bool _isDisplayingAd = false;
    ObserverHandle _handle;

    ObserverManager<AdsManagerObserver> _observers;
    std::int32_t _bannerObserverId = -1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Ambrix
