/*
 * Owns the ad units and drives them through start-up and shows. Initialize races four start tasks,
 * and the network task readies the units once the bridge has answered. ShowFullScreenAd wraps
 * ShowStep, which takes the lock, mutes audio, runs the unit behind BlockDialog and restores
 * everything, after which the outcome goes to analytics. Coroutines and timers can outlast the
 * manager, so they test the shared _alive flag before touching members after a suspension.
 * _adLocker outlives _isDisplayingAd by a second, and the two together decide which refusals are
 * reported.
 */
#include "sdk/ads/BaseAdsManager.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Delay.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAny.h"
#include "sdk/BlockDialog.h"
#include "sdk/analytics/InitializeTimeOut.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

namespace Ambrix {

// Shared by NetworkTask and TimeOutTask, since either may finish last. Whichever comes first sets
// its flag and calls the callback, and the other sees the flag and stays silent. Plain bools are
// enough because both tasks resume on the main thread.
struct BaseAdsManager::InitState {
    std::function<void(bool)> callback;
    bool reported = false;  ///< the network task has called back
    bool timedOut = false;  ///< the time-out has called back
};

BaseAdsManager::BaseAdsManager(std::unique_ptr<IAdBridge> bridge, std::function<void()> bannerAdLoadedCallback,
                               std::shared_ptr<IAnalyticsManager> analyticsManager,
                               std::shared_ptr<IAudioManager> audioManager, bool trackAnalytic)
    : _bridge(std::move(bridge)),
      _analyticsManager(std::move(analyticsManager)),
      _audioManager(std::move(audioManager)),
      _trackAnalytic(trackAnalytic) {
    assert(_bridge && _analyticsManager && _audioManager && "the ads manager needs a bridge, analytics and audio");
    _bannerAd = _bridge->CreateBannerAd();
    AdObserver bannerObserver;
    bannerObserver.OnLoaded = [callback = std::move(bannerAdLoadedCallback)] {
        if (callback) callback();
    };
    // The id is kept because the banner is not registered through _handle; the destructor removes
    // this observer by hand.
    _bannerObserverId = _bannerAd->AddObserver(std::move(bannerObserver));
    _rectAd = _bridge->CreateRectAd();
    _fullScreenAds[AdFormat::AppOpen] = _bridge->CreateAppOpenAd();
    _fullScreenAds[AdFormat::Interstitial] = _bridge->CreateInterstitialAd();
    _fullScreenAds[AdFormat::RewardedInterstitial] = _bridge->CreateRewardedInterstitialAd();
    _fullScreenAds[AdFormat::Rewarded] = _bridge->CreateRewardedAd();
    for (auto& [format, ad] : _fullScreenAds) {
        AdObserver observer;
        // The format is copied into each lambda, as the loop's binding is gone by the time a load
        // ends. Capturing this is why the registration must be undone before the manager dies.
        observer.OnLoaded = [this, format = format] {
            DispatchEvent([format](const AdsManagerObserver& o) {
                if (o.OnAdLoad) o.OnAdLoad(format, true);
            });
        };
        observer.OnFailedToLoad = [this, format = format](const std::string&) {
            DispatchEvent([format](const AdsManagerObserver& o) {
                if (o.OnAdLoad) o.OnAdLoad(format, false);
            });
        };
        _handle.AddObserver(ad, std::move(observer));
    }
}

BaseAdsManager::~BaseAdsManager() {
    // Units may outlive the manager (a load loop holds its unit): take our callbacks off them.
    *_alive = false;
    _handle.Dispose();
    if (_bannerAd) _bannerAd->RemoveObserver(_bannerObserverId);
}

// ---- start ---------------------------------------------------------------------------------------

engine::Task<void> BaseAdsManager::Initialize(float timeOut, std::function<void(bool)> callback) {
    // A repeated call gets the first task back, and its time-out and callback are ignored.
    if (_initializer.IsValid()) return _initializer;
    auto state = std::make_shared<InitState>();
    state->callback = std::move(callback);
    // Seconds become whole milliseconds, so 2.5 gives 2500. NaN becomes 0 and large values are
    // capped at the int maximum, because converting either to int would be undefined.
    double ms = std::trunc(static_cast<double>(timeOut) * 1000.0);
    if (std::isnan(ms)) ms = 0;
    ms = std::min(ms, static_cast<double>(std::numeric_limits<int>::max()));
    // All four tasks start before the race is built, so none waits for another. The network task
    // gets the alive flag as well as the pointer, because it may resume after the manager is gone.
    engine::Task<void> network = NetworkTask(this, _alive, state);
    engine::Task<void> timeout = TimeOutTask(static_cast<int>(ms), state);
    engine::Task<void> analytics = _analyticsManager->Initialize(timeOut);
    engine::Task<void> audio = _audioManager->Initialize();
    // The race takes a failure as an end like any other; say what failed, early or late.
    Internal::LogFailure(network, "[Ambrix]", "Ads network start");
    Internal::LogFailure(audio, "[Ambrix]", "Audio start");
    // Analytics or audio can win this race, so a completed task does not mean that the ad units
    // are ready or that the callback has run.
    _initializer = FirstOf(engine::WhenAny(std::vector<engine::Task<void>>{network, timeout, analytics, audio}));
    return _initializer;
}

engine::Task<void> BaseAdsManager::NetworkTask(BaseAdsManager* self, std::weak_ptr<bool> alive,
                                               std::shared_ptr<InitState> state) {
    bool answer = co_await self->_bridge->Initialize(*self);
    if (auto token = alive.lock(); !token || !*token) co_return;
    // Whatever the network answered, and however late: the units get ready.
    self->_bannerAd->Initialize();
    self->_rectAd->Initialize();
    for (auto& [format, ad] : self->_fullScreenAds) ad->Initialize();
    // Only the report is skipped after a time-out. With a 5 second limit, an answer at 3 seconds
    // reaches the callback, while one at 7 seconds still readies the units but the callback has
    // already heard false.
    if (state->timedOut) co_return;
    state->reported = true;
    if (state->callback) state->callback(answer);
}

engine::Task<void> BaseAdsManager::TimeOutTask(int milliseconds, std::shared_ptr<InitState> state) {
    co_await engine::Delay(milliseconds);
    // If the bridge's start throws, reported stays false, so the callback still hears false once
    // the delay ends.
    if (state->reported) co_return;
    state->timedOut = true;
    if (state->callback) state->callback(false);
}

// Drops the winner's index, turning the race into the plain task that Initialize returns.
engine::Task<void> BaseAdsManager::FirstOf(engine::Task<std::size_t> race) { co_await race; }

// ---- full-screen shows ---------------------------------------------------------------------------

std::shared_ptr<IFullScreenAd> BaseAdsManager::FullScreenAd(AdFormat format) const {
    // Uses find because operator[] would insert a null unit for a banner format, and the loops
    // over the map dereference every entry.
    auto it = _fullScreenAds.find(format);
    return it == _fullScreenAds.end() ? nullptr : it->second;
}

bool BaseAdsManager::IsAdLoaded(AdFormat format) {
    std::shared_ptr<IFullScreenAd> ad = FullScreenAd(format);
    // The assertion disappears in builds with NDEBUG, where the null test below makes a banner
    // format answer false.
    assert(ad && "IsAdLoaded is for the four full-screen formats");
    return ad && ad->IsLoaded();
}

AdResult BaseAdsManager::LoadAdCode(AdFormat adFormat) {
    std::shared_ptr<IFullScreenAd> ad = FullScreenAd(adFormat);
    return ad ? ad->LoadAdCode() : AdResult::NotLoaded;
}

AdResult BaseAdsManager::ShowAdCode(AdFormat adFormat) {
    std::shared_ptr<IFullScreenAd> ad = FullScreenAd(adFormat);
    return ad ? ad->ShowAdCode() : AdResult::NotLoaded;
}

engine::Task<ShowResult> BaseAdsManager::ShowFullScreenAd(AdFormat format) {
    return ShowFullScreenAd(format, ParameterMap{});
}

engine::Task<ShowResult> BaseAdsManager::ShowFullScreenAd(AdFormat format, const ParameterMap& extraParams) {
    ParameterMap extra = extraParams;  // the caller's map may be gone once this suspends
    std::weak_ptr<bool> alive = _alive;
    // If the show throws, the exception leaves here and nothing is reported.
    ShowResult result = co_await ShowStep(format);
    if (auto token = alive.lock(); !token || !*token) co_return result;
    // Refused because another show is in progress: that one is the show being reported.
    if (_isDisplayingAd) co_return result;
    // Reached after this call's own show, after a missing unit, and for a Capped answer given in
    // the second after a show. The last two are therefore reported as well.
    ParameterMap parameters{{"ad_format", FormatReportText(format)},
                            {"ad_result", ReportName(result.result)},
                            {"message", result.message}};
    for (const auto& [key, value] : extra) parameters.Set(key, value);
    if (_trackAnalytic) {
        // A completed show logs two events, the conversion event first and then track_ad; other
        // outcomes log just track_ad.
        if (result.result == AdResult::Completed) _analyticsManager->LogEvent(CompletionEvent(format));
        _analyticsManager->LogEvent("track_ad", parameters);
    }
    co_return result;
}

// Runs one show under the lock. Nothing suspends between the lock test and taking the lock, so two
// calls on the main thread cannot both pass.
engine::Task<ShowResult> BaseAdsManager::ShowStep(AdFormat format) {
    if (_adLocker) co_return ShowResult{AdResult::Capped, "Capped"};
    std::shared_ptr<IFullScreenAd> ad = FullScreenAd(format);
    assert(ad && "ShowFullScreenAd is for the four full-screen formats");
    if (!ad) co_return ShowResult{AdResult::NotLoaded, "No ads"};

    // A local share of the audio manager lets the settings be restored even when this manager is
    // destroyed during the show.
    std::shared_ptr<IAudioManager> audio = _audioManager;
    std::weak_ptr<bool> alive = _alive;
    // The current settings are remembered rather than assumed on, so a player who had music off
    // still has it off afterwards.
    bool music = audio->IsMusicEnabled();
    bool sound = audio->IsSoundEnabled();
    _adLocker = true;
    _isDisplayingAd = true;
    audio->SetSoundEnabled(false);
    audio->SetMusicEnabled(false);

    std::optional<ShowResult> result;
    std::exception_ptr failure;
    // The action is named outside the co_await: GCC 12 destroys a capturing lambda written
    // inside a co_await expression twice.
    std::function<engine::Task<ShowResult>()> show = [ad] { return ad->Show(); };
    // The exception is held back so that the restoring code below runs for a failed show too.
    try {
        engine::Task<ShowResult> blocked = BlockDialog::Block(std::move(show));
        result = co_await blocked;
    } catch (...) {
        failure = std::current_exception();
    }

    // Every way out of a show gives back the sound and, a second later, the lock.
    audio->SetMusicEnabled(music);
    audio->SetSoundEnabled(sound);
    if (auto token = alive.lock(); token && *token) {
        _isDisplayingAd = false;
        // The lock is released by a timer the caller does not wait for. If a show ends at 0
        // seconds, a request at 0.5 is answered Capped, while one at 1.2 can go ahead.
        engine::Delay(kLockReleaseMilliseconds).ContinueWith([this, alive](const engine::Task<void>& timer) {
            if (timer.Exception()) return;
            if (auto token = alive.lock(); token && *token) _adLocker = false;
        });
    }
    // Either failure or result is set by now, so past this line the optional holds a value.
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

// Only listens for an outcome and never starts a load itself. After the wait it uses locals alone,
// with ad keeping the unit alive, so it does not depend on the manager surviving.
engine::Task<bool> BaseAdsManager::WaitForAdLoaded(AdFormat format, float timeOutSeconds) {
    std::shared_ptr<IFullScreenAd> ad = FullScreenAd(format);
    assert(ad && "WaitForAdLoaded is for the four full-screen formats");
    if (!ad) co_return false;
    if (ad->IsLoaded()) co_return true;
    engine::TaskCompletionSource<bool> answer;
    AdObserver observer;
    // The copies of answer complete the same task. Load, failure and expiry compete through
    // TrySetResult, so the first one decides and later ones have no effect.
    observer.OnLoaded = [answer]() mutable { answer.TrySetResult(true); };
    observer.OnFailedToLoad = [answer](const std::string&) mutable { answer.TrySetResult(false); };
    std::int32_t id = ad->AddObserver(std::move(observer));
    engine::CancellationTokenSource timer;
    timer.CancelAfter(static_cast<double>(timeOutSeconds) * 1000.0);
    // The registration is held in a local so that it lasts through the wait below.
    engine::CancellationRegistration expiry = timer.Token().Register([answer]() mutable { answer.TrySetResult(false); });
    bool loaded = co_await answer.GetTask();
    // The observer is removed on every outcome, including expiry; otherwise each wait would leave
    // one behind on the unit.
    ad->RemoveObserver(id);
    timer.CancelAfter(std::numeric_limits<double>::infinity());  // stops the timer
    co_return loaded;
}

void BaseAdsManager::OnAdPaid(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                              const std::string& currencyCode, AdFormat format, const std::string& adUnit) {
    // Revenue is forwarded whatever _trackAnalytic says; that switch governs the show reports.
    _analyticsManager->LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currencyCode, format, adUnit);
}

std::string BaseAdsManager::FormatReportText(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "app_open";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
        case AdFormat::Rewarded: return "rewarded";
        default: return {};
    }
}

// The word order for the rewarded interstitial differs from FormatReportText, so neither text can
// be built from the other.
std::string BaseAdsManager::CompletionEvent(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "conv_app_open_completed";
        case AdFormat::Interstitial: return "conv_interstitial_completed";
        case AdFormat::RewardedInterstitial: return "conv_interstitial_rewarded_completed";
        case AdFormat::Rewarded: return "conv_rewarded_completed";
        default: return {};
    }
}

}  // namespace Ambrix
