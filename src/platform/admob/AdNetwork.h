#pragma once
// The stand-in ad network: the one object behind the device-SDK-shaped classes of this folder
// (MobileAds, BannerView, InterstitialAd, AppOpenAd, RewardedAd, RewardedInterstitialAd).
//
// - Loads answer after the configured latency of scheduler (unscaled) time; each fills with the
//   configured chance, drawn from the network's own seeded random source, or fails with the
//   configured error. Without internet every load fails with a network error.
// - A show puts a full-screen house advertisement for the game on screen at once, on an overlay
//   canvas above every other layer: interstitial and app-open ads may be closed after the close
//   delay; rewarded ones may be closed at any time and pay only when watched to the end. Each
//   show records one impression and raises a paid event with its value in micros.
// - Events reach the caller through the main thread's task queue once the caller has asked for
//   that (MobileAds::RaiseAdEventsOnUnityMainThread); before, they are raised on the spot.
//
// One network is current at a time: a constructed network is current for its lifetime (tests),
// and Shared() makes the run's own on first use. Tests drive the viewer's side directly:
// CompleteShow(), Close(), ClickShow(), and the fill and error switches.

#include "platform/admob/AdError.h"
#include "platform/admob/AdKind.h"
#include "platform/admob/AdNetworkSettings.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/ResponseInfo.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Canvas;
}

namespace engine::standin::admob {

class FullScreenAd;
class AdOverlay;
class AdInspectorOverlay;

class AdNetwork {
public:
    /// Layer orders of the network's overlay canvases: above the game's own layers (transition
    /// and blocking layers included), as the device SDK's native views are.
    static constexpr int kBannerSortingOrder = 32000;
    static constexpr int kFullScreenSortingOrder = 32500;
    static constexpr int kInspectorSortingOrder = 32600;
    /// The ad source that serves every filled request.
    static constexpr const char* kHouseAdSource = "Reefshot House Ads";
    /// Seconds after which a loaded full-screen advertisement expires (app-open: 4 hours).
    static constexpr double kExpirySeconds = 3600;
    static constexpr double kAppOpenExpirySeconds = 4 * 3600;

    /// What happened so far (tests, the inspector, the benchmark).
    struct Stats {
        int loadRequests = 0;
        int fills = 0;
        int failedLoads = 0;
        int shows = 0;
        int failedShows = 0;
        int impressions = 0;
        int clicks = 0;
        int rewards = 0;
        int64_t revenueMicros = 0;
    };

    /// A network with `settings`; current until it is destroyed (the previous one comes back).
    explicit AdNetwork(AdNetworkSettings settings = AdNetworkSettings::FromSettings());
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The current network, or null.
    static AdNetwork* Current();
    /// The current network; when there is none, the run's own, made from settings.json.
    static AdNetwork& Shared();

    // ---- settings ------------------------------------------------------------------------------
    const AdNetworkSettings& settings() const { return m_settings; }
    /// Replaces every setting and reseeds the fill draws.
    void SetSettings(AdNetworkSettings settings);
    /// Chance, clamped to 0..1, that a later load fills.
    void SetFillRate(double fillRate);
    /// Seconds (0 or more) later loads take.
    void SetLatency(double seconds);
    /// What later unfilled loads fail with.
    void SetLoadError(int code, std::string message);
    /// The next load request answers this way whatever the fill rate: null fills it, an error
    /// fails it. Queued outcomes are used in request order.
    void QueueLoadOutcome(std::optional<LoadAdError> outcome);
    /// The next show fails with `error` instead of opening.
    void FailNextShow(AdError error);
    /// The value in micros of one impression of `kind`.
    void SetImpressionValue(AdKind kind, int64_t micros);
    int64_t ImpressionValue(AdKind kind) const;

    // ---- start and configuration (MobileAds) ---------------------------------------------------
    /// Starts the network; `onComplete` is raised once, after the latency, with the adapters'
    /// states. Later calls while starting or started are answered the same way.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const { return m_initialized; }
    /// True: events are delivered through the main thread's task queue.
    void SetRaiseAdEventsOnMainThread(bool value) { m_mainThreadEvents = value; }
    bool RaisesAdEventsOnMainThread() const { return m_mainThreadEvents; }
    void SetRequestConfiguration(RequestConfiguration configuration) { m_configuration = std::move(configuration); }
    const RequestConfiguration& GetRequestConfiguration() const { return m_configuration; }
    /// True when this device's id is one of the configured test devices.
    bool IsTestDevice() const;
    /// Pixels per dp of this device.
    float DeviceScale() const { return static_cast<float>(m_settings.deviceScale); }
    /// Opens the inspector screen; `onClosed` is raised with null when it is closed, or at once
    /// with an error when it is already open.
    void OpenAdInspector(std::function<void(const AdInspectorError*)> onClosed);

    // ---- for the advertisement classes of this folder ------------------------------------------
    using LoadCallback = std::function<void(const LoadAdError* error, const ResponseInfo& info)>;
    /// Serves one request for `unitId` after the latency (see the top of this file).
    void RequestLoad(const std::string& unitId, LoadCallback onDone);
    /// Delivers an event under the main-thread rule (see the top of this file).
    void RaiseEvent(std::function<void()> event);
    /// Runs `fn` after `seconds` of scheduler time, unless the network is gone by then.
    void After(double seconds, std::function<void()> fn);
    /// Shows `ad` (see FullScreenAd::Show); `onReward` is called when a rewarded one is earned.
    void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    /// Records one impression of `kind` and returns its value.
    AdValue RecordImpression(AdKind kind);
    /// The scheduler's clock in seconds (0 without a scheduler).
    static double Now();
    /// Expires when the network is destroyed; objects it served hold it to know.
    std::weak_ptr<bool> LifeToken() const { return m_alive; }

    // ---- the viewer's side (tests, the overlay's buttons) ---------------------------------------
    /// True while a full-screen advertisement is on screen.
    bool IsShowing() const { return m_session.has_value(); }
    /// The kind on screen, if any.
    std::optional<AdKind> ShowingKind() const;
    /// True when the advertisement on screen may be closed now.
    bool IsShowClosable() const;
    /// True when the rewarded advertisement on screen has been watched to the end.
    bool IsRewardEarned() const;
    /// Seconds until the advertisement on screen may be closed (interstitial) or pays (rewarded).
    double ShowSecondsLeft() const;
    /// Fraction 0..1 of the watch that has passed.
    float ShowProgress() const;
    /// Plays the advertisement on screen to its end now: an interstitial becomes closable, a
    /// rewarded one earns its reward. False when nothing is showing.
    bool CompleteShow();
    /// Taps the close button: false when nothing is showing or it may not be closed yet.
    bool Close();
    /// Taps the advertisement itself (a click event). False when nothing is showing.
    bool ClickShow();
    bool IsInspectorOpen() const { return m_inspectorOpen; }
    /// Closes the inspector screen; false when it is not open.
    bool CloseInspector();

    /// The full-screen overlay canvas, or null before the first show.
    Canvas* OverlayCanvas() const;
    /// True when the full-screen overlay is active in the scene graph.
    bool OverlayVisible() const;
    const Stats& stats() const { return m_stats; }

private:
    struct Session {
        unsigned id = 0;
        AdKind kind = AdKind::Interstitial;
        std::weak_ptr<FullScreenAd> ad;
        std::function<void(const Reward&)> onReward;
        double startedAt = 0;
        double endsAt = 0;       ///< closable (interstitial) or earned (rewarded) from here
        bool closable = false;
        bool earned = false;
    };

    void ReachEnd(unsigned sessionId);
    void PayReward(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward);
    void ScheduleAutoClose(unsigned sessionId);
    AdOverlay* EnsureOverlay();
    void FailShow(FullScreenAd& ad, AdError error);

    AdNetworkSettings m_settings;
    Random m_random;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    AdNetwork* m_previous = nullptr;

    bool m_initialized = false;
    bool m_initializing = false;
    std::vector<std::function<void(const InitializationStatus&)>> m_initWaiters;
    bool m_mainThreadEvents = false;
    RequestConfiguration m_configuration;

    std::deque<std::optional<LoadAdError>> m_queuedLoads;
    std::optional<AdError> m_nextShowError;
    std::array<int64_t, 5> m_impressionValues;
    int m_requestCounter = 0;

    std::optional<Session> m_session;
    unsigned m_sessionCounter = 0;
    Ref<AdOverlay> m_overlay;

    bool m_inspectorOpen = false;
    std::function<void(const AdInspectorError*)> m_inspectorClosed;
    Ref<AdInspectorOverlay> m_inspector;

    Stats m_stats;
};

}  // namespace engine::standin::admob
