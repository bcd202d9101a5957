#pragma once
// The game's ad policy: its single front over the SDK ads manager, which it builds and owns for
// the whole run. It offers two flows. An interstitial at a named placement stops the game clock,
// waits for the show and then calls one callback for a completed show and the other for
// everything else (not loaded, capped, cancelled, failed), so a missing advertisement never
// blocks the caller. A rewarded advertisement stops the clock and calls the caller's reward
// callback only when it was watched to the end; it counts those (watchAd_count) and reports the
// first ten as conversions. Every flow is reported to the game's analytics events
// (IFirebaseAnalytics, looked up in the shared service locator at each report).
//
// The policy lives in the SDK folder but answers to the game: it reads the player record
// (GameData) and the game's panel hand-over flags through Links(), which the start-up sequence
// fills in before it creates the policy. Main thread only; every awaited show resumes there.

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace Ambrix {
class IAdsManager;
class IAnalyticsManager;
}  // namespace Ambrix

namespace reef {

class GameData;

class AdmobManager {
public:
    /// What the policy needs of the game. An empty hook reads as "no record" and "no panel".
    struct GameLinks {
        /// The player record (Init's watched-ad count, ButtonAds' no-ads flag); null when none.
        std::function<GameData*()> playerRecord;
        /// True while a scene hand-over flag is set (IS_LOAD_SHOP, IS_LOAD_RATING, IS_LOAD_DIALOG,
        /// IS_LOAD_TUTORIAL, IS_LOAD_WAVE): a panel is about to open and keeps the clock stopped.
        std::function<bool()> isPanelPending;
    };
    /// The process-wide hooks.
    static GameLinks& Links();

    /// Seconds the ads manager is given to start the network.
    static constexpr float kAdsInitTimeOut = 2.0f;
    /// Completed rewarded advertisements reported as conversions ("..._1_times" to "..._10_times").
    static constexpr int kReportedWatchConversions = 10;

    /// Keeps `analyticsManager` (not null; the combined Firebase and AppsFlyer manager) and builds
    /// the AdMob ads manager: the banner, interstitial and rewarded unit ids of this build's
    /// settings and its test devices, adaptive banner, revenue to `analyticsManager`. The other slots stay do-nothing
    /// units; no audio manager and no banner callback are given.
    explicit AdmobManager(std::shared_ptr<Ambrix::IAnalyticsManager> analyticsManager);
    /// The same policy over `adsManager` (not null) instead of a built one; the unit ids stay
    /// empty. For tests that need outcomes the AdMob units never give (a cancelled interstitial).
    AdmobManager(std::shared_ptr<Ambrix::IAnalyticsManager> analyticsManager,
                 std::shared_ptr<Ambrix::IAdsManager> adsManager);
    ~AdmobManager();
    AdmobManager(const AdmobManager&) = delete;
    AdmobManager& operator=(const AdmobManager&) = delete;

    /// Starts the ads manager (kAdsInitTimeOut, no callback), then runs Init.
    engine::Task<void> Initialize();
    /// Logs "Init Admob" and "INIT"; watchAd_count = the record's watch_ad_n_times for a player
    /// who has played before (game_played_count above 0), else 0; sets init.
    void Init();
    /// watchAd_count.
    int GetCount() const { return watchAd_count; }

    /// The interstitial flow at placement `sceneName`: isShowingAd and clock stopped during the
    /// show; then `callbackAdsClosed` for a completed show, `callbackError` for any other end;
    /// the clock runs again unless a panel is pending or another interstitial flow is still in
    /// progress. Either callback may be empty.
    engine::Task<void> ShowInterstitial(std::string sceneName, std::function<void()> callbackAdsClosed,
                                        std::function<void()> callbackError);
    /// The rewarded flow at placement `sceneName`: stops the clock, reports, and returns at once;
    /// the show goes on by itself and ends in `callbackClaimRewards` (watched to the end) or
    /// `callbackError`. The clock is left stopped for the caller to restart. `reward_name` is
    /// accepted and not used.
    void ShowVideoReward(const std::string& sceneName, const std::string& reward_name,
                         std::function<void()> callbackClaimRewards, std::function<void()> callbackError);
    /// The short rewarded flow: only once init is set; no report, no count, no clock change.
    void ShowVideoReward(std::function<void()> callbackClaimRewards, std::function<void()> callbackError);

    /// The ads manager this policy owns (tests, diagnostics).
    Ambrix::IAdsManager& AdsManager() const { return *_adsManager; }

    /// Rewarded advertisements watched to the end; the player record saves it as watch_ad_n_times.
    int watchAd_count = 0;
    /// Set once Initialize has finished.
    bool init = false;
    /// True while an interstitial flow waits for its show (the notifications read it on pause).
    /// With overlapping flows it stays set, and the clock stopped, until the last one ends.
    bool isShowingAd = false;
    /// The AdMob unit ids of this build ("admob_banner_id", "admob_interstitial_id",
    /// "admob_rewarded_id" in settings.json); empty when the setting names no unit.
    std::string BannerAdId;
    std::string InterstitalAdId;
    std::string RewardedAdId;

private:
    static engine::Task<void> RewardedFlow(AdmobManager* self, std::weak_ptr<bool> alive, std::string sceneName,
                                           std::function<void()> callbackClaimRewards,
                                           std::function<void()> callbackError);
    static engine::Task<void> ShortRewardedFlow(AdmobManager* self, std::weak_ptr<bool> alive,
                                                std::function<void()> callbackClaimRewards,
                                                std::function<void()> callbackError);
    /// TrackWatchAd(sceneName, adFormat, adResult) on the game's analytics events.
    static void ReportWatchAd(const std::string& sceneName, const char* adFormat, const char* adResult);
    /// TrackConversion(conversion) on the game's analytics events.
    static void ReportConversion(const std::string& conversion);

    /// Interstitial flows started and not ended yet.
    int m_interstitialFlows = 0;
    std::shared_ptr<Ambrix::IAnalyticsManager> _analyticsManager;
    std::shared_ptr<Ambrix::IAdsManager> _adsManager;
    // Flows that outlive the policy (a show still pending when it goes) end without touching it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace reef
