/*
 * Runs the ads manager and its unit bridges against the network that the fixture provides, from
 * loading through showing to paid impressions. A test builds a manager, starts it and advances
 * time until a format has loaded; it then shows the ad, drives the network to complete or close
 * it, and awaits the show's result. Paid amounts start as whole millionths of a currency unit and
 * reach analytics as decimal values. Some tests use a bridge directly with their own listener to
 * reach cases that the manager would hide.
 */
#include "AdsTestSupport.h"

#include "sdk/BlockDialog.h"
#include "sdk/ads/AdMobAdBridge.h"
#include "sdk/ads/AdMobAdsManager.h"
#include "sdk/ads/AdMobBannerAdBridge.h"
#include "sdk/ads/AdMobInterstitialAdBridge.h"
#include "sdk/ads/AdsManagerExtension.h"
#include "sdk/ads/BaseAdsManager.h"
#include "sdk/ads/NullBannerAd.h"
#include "sdk/ads/NullFullScreenAd.h"

#include "engine/app/Log.h"
#include "platform/admob/AdNetwork.h"
#include "platform/admob/BannerStrip.h"
#include "platform/admob/BannerView.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <stdexcept>

namespace Ambrix::testing {
namespace {

namespace admob = engine::standin::admob;

const std::string kBanner = "unit/banner";
const std::string kRect = "unit/rect";
const std::string kInterstitial = "unit/interstitial";
const std::string kRewarded = "unit/rewarded";

/// Records the paid impressions a unit bridge reports.
class PaidLog : public Internal::IAdMobAdListener {
public:
    void OnAdPaid(std::int64_t value, const std::string&, AdFormat format, const std::string&,
                  const std::string&) override {
        // Keeps the amount as it arrives, in millionths, with the format; currency, unit and
        // source are dropped.
        paid.push_back({value, format});
    }
    std::vector<std::pair<std::int64_t, AdFormat>> paid;
};

class AdMobBridgesTest : public NetworkFixture {
protected:
    /// A manager with a banner, an interstitial and a rewarded unit, as the game builds it.
    std::shared_ptr<BaseAdsManager> Build(AdMobAdsManager::Builder builder = GameBuilder()) {
        // The builder is a copy, so adding the analytics manager does not touch the caller's. A
        // test that needs a manager without analytics has to call Build() on the builder itself.
        builder.SetAnalyticsManager(m_analytics);
        auto built = std::dynamic_pointer_cast<BaseAdsManager>(builder.Build());
        // Not an ASSERT, because that returns without a value and so cannot stand in a function
        // that returns one.
        EXPECT_TRUE(built);
        return built;
    }
    static AdMobAdsManager::Builder GameBuilder() {
        AdMobAdsManager::Builder b;
        // Rectangle, app-open and rewarded interstitial stay without an id, and the tests for
        // unconfigured slots rely on that.
        b.SetBannerAdId(kBanner).SetInterstitialAdId(kInterstitial).SetRewardedAdId(kRewarded).SetUseAdaptiveBannerAd(true);
        return b;
    }
    /// Builds and starts a manager, and waits until `format` has loaded.
    std::shared_ptr<BaseAdsManager> Ready(AdFormat format) {
        auto manager = Build();
        // The start is not awaited; loading goes on while RunUntil advances the frames.
        manager->Initialize(2.0f).Forget();
        EXPECT_TRUE(RunUntil([&] { return manager->IsAdLoaded(format); }, 2));
        return manager;
    }
    template <class T>
    void Await(const engine::Task<T>& task, double seconds = 3) {
        RunUntil([&] { return task.IsCompleted(); }, seconds);
        // A fatal failure here returns from Await only; the calling test goes on to its next line.
        ASSERT_TRUE(task.IsCompleted());
    }

    /// Changes the network's settings in place.
    template <class F>
    void AdNetworkSettingsFor(F change) {
        // Works on a copy and hands the whole of it back, so settings that `change` does not touch
        // keep their values.
        admob::AdNetworkSettings s = m_network.settings();
        change(s);
        m_network.SetSettings(s);
    }

    std::shared_ptr<RecordingAnalytics> m_analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(AdMobBridgesTest, SlotsWithoutAUnitIdGetDoNothingUnits) {
    auto manager = Build();
    EXPECT_TRUE(std::dynamic_pointer_cast<NullBannerAd>(manager->RectAd()));
    EXPECT_FALSE(std::dynamic_pointer_cast<NullBannerAd>(manager->BannerAd()));
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::RewardedInterstitial})
        EXPECT_TRUE(std::dynamic_pointer_cast<NullFullScreenAd>(manager->FullScreenAd(f))) << ToString(f);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_FALSE(std::dynamic_pointer_cast<NullFullScreenAd>(manager->FullScreenAd(f))) << ToString(f);
    // Loading an unconfigured slot counts as done, while showing it answers NotConfigured; callers
    // can load without checking but do learn that nothing was shown.
    EXPECT_EQ(manager->LoadAdCode(AdFormat::AppOpen), AdResult::Completed);
    engine::Task<ShowResult> show = AdsManagerExtension::ShowAppOpenAd(*manager);
    Await(show);
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::NotConfigured, "No ads"}));
}

TEST_F(AdMobBridgesTest, AnInterstitialLoadsByItselfShowsAtOnceAndReloadsAfterItsShow) {
    // 1,250,000 millionths, which analytics must receive as 1.25.
    m_network.SetImpressionValue(admob::AdKind::Interstitial, 1250000);
    auto manager = Ready(AdFormat::Interstitial);
    // Taken after the first load, so that exactly one more request below means the reload after
    // the show.
    int requests = m_network.stats().loadRequests;

    engine::Task<ShowResult> show = AdsManagerExtension::ShowInterstitialAd(*manager);
    EXPECT_TRUE(m_network.OverlayVisible()) << "on screen in the call that asked for it";
    // The blocking dialog is up for as long as the show lasts and must be gone once the task has
    // completed.
    EXPECT_EQ(BlockDialog::ActiveCount(), 1);
    Run(2.1);
    ASSERT_TRUE(m_network.Close());
    Await(show);
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::Completed, ""}));
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);

    ASSERT_EQ(m_analytics->revenue.size(), 1u);
    const auto& paid = m_analytics->revenue[0];
    EXPECT_EQ(paid.network, AdNetwork::AdMob);
    EXPECT_EQ(paid.value, 1.25);
    EXPECT_EQ(paid.currency, "USD");
    EXPECT_EQ(paid.format, AdFormat::Interstitial);
    EXPECT_EQ(paid.unit, kInterstitial);
    EXPECT_EQ(paid.source, admob::AdNetwork::kHouseAdSource);

    EXPECT_TRUE(RunUntil([&] { return m_network.stats().loadRequests == requests + 1; }, 1));
    EXPECT_TRUE(RunUntil([&] { return manager->IsAdLoaded(AdFormat::Interstitial); }, 1));
}

TEST_F(AdMobBridgesTest, ShowAfterShowEachReloadsAndReleasesTheLock) {
    auto manager = Ready(AdFormat::Interstitial);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Waits for the lock as well as for the ad, because the lock outlasts the show's task; a
        // show asked for too early would not be a fair round.
        ASSERT_TRUE(RunUntil([&] { return manager->IsAdLoaded(AdFormat::Interstitial) && !manager->IsAdLocked(); }, 3));
        engine::Task<ShowResult> show = AdsManagerExtension::ShowInterstitialAd(*manager);
        ASSERT_TRUE(m_network.OverlayVisible());
        // Ends the advertisement at once, without letting its running time pass.
        m_network.CompleteShow();
        m_network.Close();
        Await(show);
        EXPECT_EQ(show.Result(), (ShowResult{AdResult::Completed, ""}));
    }
    EXPECT_EQ(m_network.stats().impressions, 4);
}

TEST_F(AdMobBridgesTest, TheInspectorCompletesWhenItIsClosed) {
    auto manager = Build();
    engine::Task<void> inspector = manager->OpenInspector();
    EXPECT_TRUE(m_network.IsInspectorOpen());
    // Time alone must not complete the task; only closing the inspector does.
    Run(0.5);
    EXPECT_FALSE(inspector.IsCompleted());
    m_network.CloseInspector();
    Await(inspector);
}

// A reward that the network reports after the close counts within half a second of it, and
// not after: the show ends Canceled then.
TEST_F(AdMobBridgesTest, ARewardAfterTheCloseCountsOnlyWithinTheGracePeriod) {
    struct Case {
        double lagAfterClose;  // seconds from the close to the reward
        ShowResult expected;
    };
    const Case cases[] = {
        {0.2, {AdResult::Completed, ""}},
        {0.7, {AdResult::Canceled, "Canceled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lagAfterClose);
        // The reward is due that long after the show completed; the close comes one frame later.
        AdNetworkSettingsFor([&](admob::AdNetworkSettings& s) { s.rewardLagSeconds = c.lagAfterClose + kFrame; });
        auto manager = Ready(AdFormat::Rewarded);
        engine::Task<ShowResult> show = AdsManagerExtension::ShowRewardedAd(*manager);
        m_network.CompleteShow();
        Frame();
        m_network.Close();
        Await(show);
        EXPECT_EQ(show.Result(), c.expected);
        Run(1.5);  // the late reward lands, and the lock after the show ends
    }
}

TEST_F(AdMobBridgesTest, ARewardedAdClosedEarlyIsCanceled) {
    auto manager = Ready(AdFormat::Rewarded);
    engine::Task<ShowResult> show = AdsManagerExtension::ShowRewardedAd(*manager);
    // One second without CompleteShow(), so the ad is closed before a reward has been earned.
    Run(1);
    m_network.Close();
    Await(show);
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::Canceled, "Canceled"}));
}

TEST_F(AdMobBridgesTest, AnAdTheNetworkCannotShowFailsWithoutDrawing) {
    auto manager = Ready(AdFormat::Interstitial);
    Frame(admob::AdNetwork::kExpirySeconds);  // the loaded advertisement expires
    // The manager still reports the ad as loaded, because expiry is not announced to it. It comes
    // to light only when the show is tried.
    ASSERT_TRUE(manager->IsAdLoaded(AdFormat::Interstitial));
    engine::Task<ShowResult> show = AdsManagerExtension::ShowInterstitialAd(*manager);
    EXPECT_FALSE(m_network.OverlayVisible());
    Await(show);
    // The network gives no message for an ad it cannot show, so the text is the bridge's own.
    // Compare the next test, where the network's message is passed on.
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::Failed, "Failed to show"}));
}

TEST_F(AdMobBridgesTest, AShowThatFailsOnTheNetworkAnswersItsMessage) {
    auto manager = Ready(AdFormat::Rewarded);
    // Makes the coming show fail on the network's side, after the bridge has found the ad ready.
    m_network.FailNextShow(admob::AdError(4, "The ad could not be presented."));
    engine::Task<ShowResult> show = AdsManagerExtension::ShowRewardedAd(*manager);
    Await(show);
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::Failed, "The ad could not be presented."}));
}

TEST_F(AdMobBridgesTest, ALoadErrorWithoutAMessageAnswersEmptyText) {
    // Declared before the bridge, which takes it by reference, so that it is destroyed after it.
    PaidLog listener;
    Internal::AdMobInterstitialAdBridge bridge(kInterstitial, listener);
    // Queued before Load(), because it decides how that request ends.
    m_network.QueueLoadOutcome(admob::LoadAdError(3, ""));
    engine::Task<AdLoadResult> load = bridge.Load();
    Await(load);
    EXPECT_EQ(load.Result(), (AdLoadResult{false, ""}));
    EXPECT_FALSE(bridge.IsLoaded());
    // With no ad held after the failure, the unit answers NotConfigured for its load code.
    EXPECT_EQ(bridge.LoadAdCode(), AdResult::NotConfigured);
}

TEST_F(AdMobBridgesTest, FailedLoadsRetryWithTheBackOffOnSchedulerTime) {
    // A fill rate of 0 makes the loads fail, so the request count shows the retries.
    m_network.SetFillRate(0);
    // Only the interstitial has an id, so requests for other formats cannot disturb the count.
    auto manager = Build(AdMobAdsManager::Builder().SetInterstitialAdId(kInterstitial));
    manager->Initialize(1.0f).Forget();
    Run(2.0);
    EXPECT_EQ(m_network.stats().loadRequests, 1);
    Run(0.6);
    // The second request falls between 2.0 and 2.6 seconds after the start, which fits a first
    // wait of 2 seconds following the first failure.
    EXPECT_EQ(m_network.stats().loadRequests, 2);
    Run(3.7);  // t = 6.3
    EXPECT_EQ(m_network.stats().loadRequests, 2);
    Run(0.6);  // the second wait is 4 seconds
    // The third request falls between 6.3 and 6.9 seconds, about 4 after the second: the wait has
    // doubled.
    EXPECT_EQ(m_network.stats().loadRequests, 3);
    m_network.SetFillRate(1);
    // The 9 seconds leave room for a third wait of 8, should the wait double once more.
    EXPECT_TRUE(RunUntil([&] { return manager->IsAdLoaded(AdFormat::Interstitial); }, 9));
}

TEST_F(AdMobBridgesTest, BannerAndRectangleImpressionsCarryTheirFormats) {
    auto manager = Build(GameBuilder().SetRectAdId(kRect));
    manager->Initialize(2.0f).Forget();
    // The impressions of these two formats come from being visible, with no show call and no task
    // to await.
    manager->SetIsBannerAdVisible(true);
    manager->SetIsRectAdVisible(true);
    ASSERT_TRUE(RunUntil([&] { return m_analytics->revenue.size() == 2; }, 2));
    std::vector<AdFormat> formats;
    for (const auto& r : m_analytics->revenue) formats.push_back(r.format);
    // Searched for instead of compared by position, because either of the two may be paid first.
    EXPECT_NE(std::find(formats.begin(), formats.end(), AdFormat::Banner), formats.end());
    EXPECT_NE(std::find(formats.begin(), formats.end(), AdFormat::Rect), formats.end());
    EXPECT_TRUE(manager->IsBannerAdLoaded());
    float scale = m_network.DeviceScale();
    // Sizes are asked for in dp and answered in pixels: the rectangle is 300 by 250 dp times the
    // device scale.
    EXPECT_FLOAT_EQ(manager->RectAdSize().x, 300 * scale);
    EXPECT_FLOAT_EQ(manager->RectAdSize().y, 250 * scale);
    EXPECT_FLOAT_EQ(manager->BannerAdSize().x,
                    admob::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(admob::AdSize::kFullWidth).width *
                        scale);
}

TEST_F(AdMobBridgesTest, TheBannerBridgePlacesByDpAndRefusesOtherEdges) {
    PaidLog listener;
    Internal::AdMobBannerAdBridge bridge(kBanner, false, false, listener);
    // Before Initialize() there is no view to take a density from, so the answer is 0.
    EXPECT_EQ(bridge.GetDensity(), 0);
    bridge.SetPosition(AdPosition::Top);  // no view yet: nothing
    std::vector<bool> loads;
    bridge.Initialize([&](bool loaded, const std::string&) { loads.push_back(loaded); });
    ASSERT_TRUE(RunUntil([&] { return !loads.empty() && !listener.paid.empty(); }, 1));
    // The callback ran exactly once, with success.
    EXPECT_EQ(loads, std::vector<bool>{true});
    // With both flags false the banner has the fixed width of 320 dp, unlike the adaptive one
    // above that follows the screen.
    EXPECT_FLOAT_EQ(bridge.Size().x, 320 * m_network.DeviceScale());
    ASSERT_EQ(listener.paid.size(), 1u);
    EXPECT_EQ(listener.paid[0].second, AdFormat::Banner);
    // An edge that does not exist throws once there is a view; without one, as at the top of this
    // test, the call does nothing.
    EXPECT_THROW(bridge.SetPosition(static_cast<AdPosition>(7)), std::out_of_range);
}

TEST_F(AdMobBridgesTest, PixelPlacementReachesTheNetworkInWholeDp) {
    auto manager = Build();
    manager->Initialize(2.0f).Forget();
    manager->SetIsBannerAdVisible(true);
    ASSERT_TRUE(RunUntil([&] { return manager->IsBannerAdLoaded(); }, 2));
    admob::BannerStrip* strip = m_engine.FindObjectOfType<admob::BannerStrip>();
    ASSERT_NE(strip, nullptr);
    float scale = m_network.DeviceScale();
    EXPECT_FLOAT_EQ(strip->placedRect().y + strip->placedRect().height, 1080) << "at the bottom by default";
    manager->SetBannerAdAnchor({0, 1});
    // The position counts y from the bottom of the 1080 px high screen, while the strip's
    // rectangle counts from the top, so 1080 here becomes 0 there.
    manager->SetBannerAdPosition({100, 1080});  // the banner's top-left corner at (100, 0) px
    // Pixels are cut to whole dp and scaled back. At a scale of 3, for example, 100 px become 33
    // dp and come back as 99 px.
    EXPECT_FLOAT_EQ(strip->placedRect().x, static_cast<int>(100 / scale) * scale);
    EXPECT_FLOAT_EQ(strip->placedRect().y, 0);
}

// A paid impression the units report before the network has answered its start has no one to
// go to and is dropped; once started, impressions reach the listener.
TEST_F(AdMobBridgesTest, APaidEventBeforeTheNetworkHasStartedIsDropped) {
    struct Listener : IAdListener {
        void OnAdPaid(AdNetwork, const std::string&, double revenue, const std::string&, AdFormat,
                      const std::string&) override {
            // This listener gets the amount already converted from millionths to a decimal value.
            paid.push_back(revenue);
        }
        std::vector<double> paid;
    } listener;
    LoggingLocator locator;
    Internal::AdMobAdBridge bridge(locator.locator, kBanner, std::nullopt, std::nullopt, kInterstitial, std::nullopt,
                                   kRewarded, true, std::nullopt);
    // Initialize() has not been called yet, so there is no listener at all.
    bridge.OnAdPaid(2500000, "USD", AdFormat::Interstitial, kInterstitial, "house");
    engine::Task<bool> started = bridge.Initialize(listener);
    // The start is under way but unanswered, and that is still too early for the listener.
    bridge.OnAdPaid(1500000, "USD", AdFormat::Interstitial, kInterstitial, "house");
    EXPECT_TRUE(listener.paid.empty()) << "the start has not answered yet";
    Await(started);
    ASSERT_TRUE(bridge.HasListener());
    bridge.OnAdPaid(1250000, "USD", AdFormat::Rewarded, kRewarded, "house");
    // Only the last amount is there. Had the earlier ones been held back and replayed, 2.5 and 1.5
    // would be in the list too.
    EXPECT_EQ(listener.paid, std::vector<double>{1.25});
}

TEST_F(AdMobBridgesTest, TestDevicesReachTheNetwork) {
    auto manager = Build(GameBuilder().SetTestDeviceIds({"device-a", "device-b"}));
    manager->Initialize(1.0f).Forget();
    // Gives the start time to hand its configuration to the network.
    Run(0.3);
    EXPECT_EQ(m_network.GetRequestConfiguration().testDeviceIds, (std::vector<std::string>{"device-a", "device-b"}));
    EXPECT_TRUE(m_network.RaisesAdEventsOnMainThread());
}

TEST_F(AdMobBridgesTest, WithoutAnAnalyticsManagerRevenueGoesToTheConsoleWithoutTheUnitId) {
    engine::LogCapture log;
    AdMobAdsManager::Builder builder = GameBuilder();
    // Calls the builder directly, because the fixture's Build() would add the recording analytics
    // manager.
    auto manager = builder.Build();
    manager->Initialize(2.0f).Forget();
    ASSERT_TRUE(RunUntil([&] { return manager->IsAdLoaded(AdFormat::Interstitial); }, 2));
    engine::Task<ShowResult> show = AdsManagerExtension::ShowInterstitialAd(*manager);
    m_network.CompleteShow();
    Frame();
    m_network.Close();
    Await(show);
    EXPECT_TRUE(log.Contains("revenue="));
    // Goes through each captured entry, since the id must not appear in the revenue line or in
    // another one.
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find(kInterstitial), std::string::npos) << e.text;
}

}  // namespace
}  // namespace Ambrix::testing
