#include "sdk/ads/AdmobManager.h"

#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/Time.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/AdMobAccountSettings.h"
#include "sdk/ads/AdMobAdsManager.h"
#include "sdk/ads/AdResult.h"
#include "sdk/ads/AdsManagerExtension.h"
#include "sdk/ads/IAdsManager.h"
#include "sdk/analytics/IAnalyticsManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"

#include <cassert>
#include <exception>
#include <fmt/format.h>
#include <utility>

namespace reef {

namespace {

using Ambrix::AdResult;
using Ambrix::ShowResult;

constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";

/// Shows the rewarded (else the interstitial) advertisement. A show that fails with an error (a broken unit) is logged and answered
/// Failed, so that every flow still reaches one of its callbacks and play goes on.
engine::Task<ShowResult> ShowAd(std::shared_ptr<Ambrix::IAdsManager> ads, bool rewarded) {
    try {
        // The task is made before the await: GCC 12 evaluates `co_await (c ? a() : b())` twice.
        engine::Task<ShowResult> show = rewarded ? Ambrix::AdsManagerExtension::ShowRewardedAd(*ads)
                                                 : Ambrix::AdsManagerExtension::ShowInterstitialAd(*ads);
        ShowResult shown = co_await show;
        co_return shown;
    } catch (const std::exception& e) {
        engine::Log::Warning("{} advertisement failed while showing: {}", rewarded ? kRewarded : kInterstitial,
                             e.what());
    }
    co_return ShowResult{AdResult::Failed, "Failed to show"};
}

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

bool PanelPending() {
    const auto& pending = AdmobManager::Links().isPanelPending;
    return pending && pending();
}

}  // namespace

AdmobManager::GameLinks& AdmobManager::Links() {
    static GameLinks links;
    return links;
}

AdmobManager::AdmobManager(std::shared_ptr<Ambrix::IAnalyticsManager> analyticsManager)
    : _analyticsManager(std::move(analyticsManager)) {
    assert(_analyticsManager && "the ad policy reports through an analytics manager");
    // Only the three units the game uses; the other slots stay do-nothing units.
    Ambrix::AdMobAccountSettings account = Ambrix::AdMobAccountSettings::FromSettings();
    Ambrix::AdMobAdsManager::Builder builder;
    if (account.bannerAdId) {
        BannerAdId = *account.bannerAdId;
        builder.SetBannerAdId(BannerAdId);
    }
    if (account.interstitialAdId) {
        InterstitalAdId = *account.interstitialAdId;
        builder.SetInterstitialAdId(InterstitalAdId);
    }
    if (account.rewardedAdId) {
        RewardedAdId = *account.rewardedAdId;
        builder.SetRewardedAdId(RewardedAdId);
    }
    // The publisher's own devices are told to the network so that they never get live ads.
    builder.SetTestDeviceIds(account.testDeviceIds);
    builder.SetUseAdaptiveBannerAd(true).SetAnalyticsManager(_analyticsManager);
    _adsManager = builder.Build();
}

AdmobManager::AdmobManager(std::shared_ptr<Ambrix::IAnalyticsManager> analyticsManager,
                           std::shared_ptr<Ambrix::IAdsManager> adsManager)
    : _analyticsManager(std::move(analyticsManager)), _adsManager(std::move(adsManager)) {
    assert(_analyticsManager && _adsManager && "the ad policy needs analytics and an ads manager");
}

AdmobManager::~AdmobManager() { *m_alive = false; }

engine::Task<void> AdmobManager::Initialize() {
    std::weak_ptr<bool> alive = m_alive;
    // The ads manager finishes with the first of its starts (the analytics one is usually done
    // already), so this does not wait for the network.
    co_await _adsManager->Initialize(kAdsInitTimeOut);
    if (auto token = alive.lock(); !token || !*token) co_return;
    Init();
}

void AdmobManager::Init() {
    engine::Log::Info("Init Admob");
    engine::Log::Info("INIT");
    const GameData* record = Links().playerRecord ? Links().playerRecord() : nullptr;
    watchAd_count = (record && record->game_played_count > 0) ? record->watch_ad_n_times : 0;
    init = true;
}

engine::Task<void> AdmobManager::ShowInterstitial(std::string sceneName, std::function<void()> callbackAdsClosed,
                                                  std::function<void()> callbackError) {
    std::weak_ptr<bool> alive = m_alive;
    ++m_interstitialFlows;
    isShowingAd = true;
    engine::Time::SetTimeScale(0);
    ReportWatchAd(sceneName, kInterstitial, "ad_start");

    ShowResult shown = co_await ShowAd(_adsManager, false);
    if (auto token = alive.lock(); !token || !*token) co_return;
    // Only the last flow to end lets the game run again: one that was refused (Capped) while
    // another's advertisement is still on screen must not restart the game under it.
    const bool lastFlow = --m_interstitialFlows == 0;
    if (lastFlow) isShowingAd = false;

    switch (shown.result) {
        case AdResult::NotInitialized:
            ReportWatchAd(sceneName, kInterstitial, "ad_not_initialized");
            Call(callbackError);
            break;
        case AdResult::Canceled:
            ReportWatchAd(sceneName, kInterstitial, "ad_cancel");
            Call(callbackError);
            break;
        case AdResult::Completed:
            ReportWatchAd(sceneName, kInterstitial, "ad_done");
            Call(callbackAdsClosed);
            break;
        default:  // Capped, NotLoaded, Failed, ...
            ReportWatchAd(sceneName, kInterstitial, "ad_error");
            Call(callbackError);
            break;
    }
    // A panel about to open keeps the game stopped; it restarts the clock when it closes.
    if (lastFlow && !PanelPending()) engine::Time::SetTimeScale(1);
}

void AdmobManager::ShowVideoReward(const std::string& sceneName, const std::string& reward_name,
                                   std::function<void()> callbackClaimRewards, std::function<void()> callbackError) {
    (void)reward_name;
    engine::Time::SetTimeScale(0);
    ReportWatchAd(sceneName, kRewarded, "ad_start");
    RewardedFlow(this, m_alive, sceneName, std::move(callbackClaimRewards), std::move(callbackError)).Forget();
}

void AdmobManager::ShowVideoReward(std::function<void()> callbackClaimRewards, std::function<void()> callbackError) {
    if (!init) return;
    ShortRewardedFlow(this, m_alive, std::move(callbackClaimRewards), std::move(callbackError)).Forget();
}

engine::Task<void> AdmobManager::RewardedFlow(AdmobManager* self, std::weak_ptr<bool> alive, std::string sceneName,
                                              std::function<void()> callbackClaimRewards,
                                              std::function<void()> callbackError) {
    ShowResult shown = co_await ShowAd(self->_adsManager, true);
    if (auto token = alive.lock(); !token || !*token) co_return;
    switch (shown.result) {
        case AdResult::Canceled:
            ReportWatchAd(sceneName, kRewarded, "ad_cancel");
            Call(callbackError);
            break;
        case AdResult::Completed:
            ReportWatchAd(sceneName, kRewarded, "ad_done");
            self->watchAd_count += 1;
            if (self->watchAd_count <= kReportedWatchConversions)
                ReportConversion(fmt::format("conversion_watch_ad_{0}_times", self->watchAd_count));
            Call(callbackClaimRewards);
            break;
        default:
            ReportWatchAd(sceneName, kRewarded, "ad_error");
            Call(callbackError);
            break;
    }
}

engine::Task<void> AdmobManager::ShortRewardedFlow(AdmobManager* self, std::weak_ptr<bool> alive,
                                                   std::function<void()> callbackClaimRewards,
                                                   std::function<void()> callbackError) {
    ShowResult shown = co_await ShowAd(self->_adsManager, true);
    if (auto token = alive.lock(); !token || !*token) co_return;
    Call(shown.result == AdResult::Completed ? callbackClaimRewards : callbackError);
}

void AdmobManager::ReportWatchAd(const std::string& sceneName, const char* adFormat, const char* adResult) {
    std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics;
    try {
        analytics = Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException& e) {
        // Before the start-up sequence provides the events: the flow goes on unreported.
        engine::Log::Warning("ad report {} {} {} not sent: {}", sceneName, adFormat, adResult, e.what());
        return;
    }
    if (analytics) analytics->TrackWatchAd(sceneName, adFormat, adResult);
}

void AdmobManager::ReportConversion(const std::string& conversion) {
    std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics;
    try {
        analytics = Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException& e) {
        engine::Log::Warning("ad report {} not sent: {}", conversion, e.what());
        return;
    }
    if (analytics) analytics->TrackConversion(conversion);
}

}  // namespace reef
