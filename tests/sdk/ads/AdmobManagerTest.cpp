// The game's ad policy over the SDK ads manager and the stand-in network: which callback each
// outcome reaches, what is reported, the game clock around the flows, and the watched-ad count.

#include "AdsTestSupport.h"

#include "sdk/ads/AdmobManager.h"

#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/core/Time.h"
#include "platform/admob/AdNetwork.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/AdsManagerExtension.h"
#include "sdk/ads/BaseAdsManager.h"
#include "sdk/ads/NullFullScreenAd.h"
#include "sdk/analytics/DefaultFirebaseAnalytics.h"

#include <functional>
#include <string>
#include <vector>

namespace reef {
namespace {

namespace admob = engine::standin::admob;
using Ambrix::AdFormat;
using Ambrix::AdResult;
using Ambrix::ShowResult;
using Ambrix::testing::RecordingAnalytics;

/// Seconds after which the stand-in's interstitial may be closed, and a little more.
const double kCloseAfter = admob::testing::QuietSettings().closeDelaySeconds + 0.1;

/// Which callbacks a flow reached, in order ("closed", "error", "reward").
struct Calls {
    std::vector<std::string> seen;
    // The callbacks hold a pointer to this object, so a Calls must outlive the flow it is given to
    // and must not be moved while that flow runs.
    std::function<void()> Closed() {
        return [this] { seen.push_back("closed"); };
    }
    std::function<void()> Error() {
        return [this] { seen.push_back("error"); };
    }
    std::function<void()> Reward() {
        return [this] { seen.push_back("reward"); };
    }
};

/// The game's analytics events go to a recorder through the shared locator, as the start-up
/// sequence provides them; the policy's own analytics (revenue) to another.
class AdPolicyFixture : public Ambrix::testing::NetworkFixture {
protected:
    // The time scale, the links and the shared locator are process-wide, so each test starts by
    // setting them itself. This runs before the members of derived fixtures are built, so an
    // AdmobManager held there already finds them in place.
    AdPolicyFixture() {
        engine::Time::SetTimeScale(1);
        AdmobManager::Links() = {};
        Ambrix::ServiceLocator::Instance().Provide(std::make_shared<Ambrix::DefaultFirebaseAnalytics>(m_events));
    }
    // A flow may leave the clock at 0, as the rewarded ones do, and a test may have set a link.
    // Neither may reach the next test.
    ~AdPolicyFixture() override {
        engine::Time::SetTimeScale(1);
        AdmobManager::Links() = {};
    }

    /// "category/ad_format/ad_result" of every watch report, in order.
    std::vector<std::string> WatchReports() const {
        std::vector<std::string> out;
        // Each track_ad event has to carry all three parameters, because the results of Find are
        // used without a check.
        for (const auto& e : m_events->events)
            if (e.name == "track_ad")
                out.push_back(e.parameters.Find("category")->Get<std::string>() + "/" +
                              e.parameters.Find("ad_format")->Get<std::string>() + "/" +
                              e.parameters.Find("ad_result")->Get<std::string>());
        return out;
    }
    /// Names of the conversion events, in order.
    std::vector<std::string> Conversions() const {
        std::vector<std::string> out;
        // rfind with a start position of 0 can match only at index 0, which makes this a test for
        // the prefix.
        for (const auto& e : m_events->events)
            if (e.name.rfind("conversion_", 0) == 0) out.push_back(e.name);
        return out;
    }
    template <class T>
    void Await(const engine::Task<T>& task, double seconds = 5) {
        // The time is an upper limit, and the wait ends as soon as the task does. A failed ASSERT
        // leaves only this helper, not the calling test, so callers go on to check the outcome
        // themselves.
        RunUntil([&] { return task.IsCompleted(); }, seconds);
        ASSERT_TRUE(task.IsCompleted());
    }

    std::shared_ptr<RecordingAnalytics> m_events = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAnalytics> m_revenue = std::make_shared<RecordingAnalytics>();
};

class AdmobManagerTest : public AdPolicyFixture {
public:
    // Public for the arrangements of the outcome table below.
    using AdPolicyFixture::Await;
    using AdPolicyFixture::Run;

    /// Starts the policy and waits until the interstitial and rewarded units have loaded.
    void Ready() {
        // Two waits are needed: Initialize completes before the network has started, so its end
        // says nothing about loaded units. Some tests call this more than once on the same policy.
        engine::Task<void> init = m_admob.Initialize();
        Await(init);
        ASSERT_TRUE(RunUntil([&] {
            return m_admob.AdsManager().IsAdLoaded(AdFormat::Interstitial) &&
                   m_admob.AdsManager().IsAdLoaded(AdFormat::Rewarded);
        }));
    }
    /// Watches the rewarded advertisement on screen to its end and closes it.
    void WatchToTheEnd() {
        // CompleteShow is what separates a reward from a cancel: closing without it is an early
        // exit. The frame in between lets work queued by the completion run before the close.
        ASSERT_TRUE(m_network.CompleteShow());
        Frame();
        ASSERT_TRUE(m_network.Close());
    }

protected:
    /// Frames until the ads manager accepts shows again and the units have reloaded.
    void CoolDown() {
        // The cast gives access to IsAdLocked. A manager of another type would throw std::bad_cast
        // here.
        auto& manager = dynamic_cast<Ambrix::BaseAdsManager&>(m_admob.AdsManager());
        // Both conditions matter before another show: the lock refuses requests for about a second
        // after the last one, and a unit that has been shown needs a new load.
        ASSERT_TRUE(RunUntil([&] {
            return !manager.IsAdLocked() && manager.IsAdLoaded(AdFormat::Interstitial) &&
                   manager.IsAdLoaded(AdFormat::Rewarded);
        }));
    }

    // Built together with the fixture, so it has read the settings before a test body runs. Tests
    // that change settings derive from AdPolicyFixture instead and build their own policy
    // afterwards.
    AdmobManager m_admob{m_revenue};
};

// ---- construction and start ----------------------------------------------------------------------

TEST_F(AdmobManagerTest, BuildsTheGamesThreeUnitsAndDoNothingUnitsForTheOtherSlots) {
    auto* manager = dynamic_cast<Ambrix::BaseAdsManager*>(&m_admob.AdsManager());
    ASSERT_NE(manager, nullptr);
    // The do-nothing unit is recognised by its type: the cast gives a non-null pointer for these
    // two slots and null for the two real units below.
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::RewardedInterstitial})
        EXPECT_TRUE(std::dynamic_pointer_cast<Ambrix::NullFullScreenAd>(manager->FullScreenAd(f))) << ToString(f);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_FALSE(std::dynamic_pointer_cast<Ambrix::NullFullScreenAd>(manager->FullScreenAd(f))) << ToString(f);
    EXPECT_FALSE(m_admob.BannerAdId.empty());
    EXPECT_FALSE(m_admob.InterstitalAdId.empty());
    EXPECT_FALSE(m_admob.RewardedAdId.empty());
}

TEST_F(AdPolicyFixture, UnitIdsComeFromTheSettings) {
    engine::Settings::Set("admob_interstitial_id", "account/inter");
    // A null value gives an empty id, and an empty id puts a do-nothing unit in the rewarded slot.
    engine::Settings::Set("admob_rewarded_id", nullptr);  // explicitly no rewarded unit
    AdmobManager admob(m_revenue);
    EXPECT_EQ(admob.InterstitalAdId, "account/inter");
    EXPECT_EQ(admob.RewardedAdId, "");
    auto& manager = dynamic_cast<Ambrix::BaseAdsManager&>(admob.AdsManager());
    EXPECT_TRUE(std::dynamic_pointer_cast<Ambrix::NullFullScreenAd>(manager.FullScreenAd(AdFormat::Rewarded)));
}

TEST_F(AdPolicyFixture, TheTestDevicesOfTheSettingsReachTheNetwork) {
    engine::Settings::Set("admob_test_device_ids", nlohmann::json::array({"publisher-phone", "publisher-tablet"}));
    AdmobManager admob(m_revenue);
    engine::Task<void> init = admob.Initialize();
    Await(init);
    // The configuration is read once the network has started, which happens after the Initialize
    // task has completed, so awaiting that task alone would be too early.
    ASSERT_TRUE(RunUntil([&] { return m_network.IsInitialized(); }));
    EXPECT_EQ(m_network.GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"publisher-phone", "publisher-tablet"}));
}

TEST_F(AdmobManagerTest, InitializeFinishesBeforeTheNetworkIsReadyAndLogsItsStart) {
    engine::LogCapture log;
    // A value other than 0 is planted so that the later check proves Initialize resets the count.
    m_admob.watchAd_count = 5;
    EXPECT_FALSE(m_admob.init);
    engine::Task<void> init = m_admob.Initialize();
    // The limit of 0.05 seconds is shorter than the network's start, so the task can pass only if
    // it does not wait for the network.
    Await(init, 0.05);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(m_admob.init);
    EXPECT_FALSE(m_network.IsInitialized()) << "the analytics start, done already, ends the race";
    EXPECT_EQ(m_admob.GetCount(), 0) << "no player record: the count starts at 0";
    std::vector<std::string> lines;
    // Other log entries are left out, so the comparison covers just these two texts and their
    // order.
    for (const auto& e : log.Entries())
        if (e.text == "Init Admob" || e.text == "INIT") lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Init Admob", "INIT"}));
}

// ---- interstitials -------------------------------------------------------------------------------

TEST_F(AdmobManagerTest, ACompletedInterstitialStopsTheClockDuringTheShowAndCallsTheClosedCallback) {
    Ready();
    Calls calls;
    engine::Task<void> flow = m_admob.ShowInterstitial("dialog_pause", calls.Closed(), calls.Error());
    // No frame has run since the call: the flag, the stopped clock, the show and the start report
    // are all set before the flow first waits.
    EXPECT_TRUE(m_admob.isShowingAd);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(m_network.IsShowing());
    EXPECT_EQ(WatchReports(), std::vector<std::string>{"dialog_pause/interstitial/ad_start"});

    // The close delay runs out although the game clock stands at 0, so it does not depend on the
    // time scale. Before it has passed, the interstitial may not be closed.
    Run(kCloseAfter);
    EXPECT_TRUE(m_admob.isShowingAd) << "still waiting for the show";
    EXPECT_TRUE(calls.seen.empty());
    ASSERT_TRUE(m_network.Close());
    Await(flow);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_FALSE(m_admob.isShowingAd);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"closed"});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(WatchReports(),
              (std::vector<std::string>{"dialog_pause/interstitial/ad_start", "dialog_pause/interstitial/ad_done"}));
    EXPECT_EQ(m_admob.GetCount(), 0) << "interstitials are not counted";
    // Revenue goes to the analytics given to the policy, while the watch reports above are read
    // from the recorder in the shared locator.
    EXPECT_EQ(m_revenue->revenue.size(), 1u) << "the paid impression reaches the policy's analytics";
}

TEST_F(AdmobManagerTest, APendingPanelKeepsTheClockStoppedAfterTheInterstitial) {
    // The pending round comes last because it leaves the time scale at 0; the destructor of the
    // fixture restores it.
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "panel pending" : "no panel");
        AdmobManager::Links().isPanelPending = [pending] { return pending; };
        Ready();
        engine::Task<void> flow = m_admob.ShowInterstitial("dialog_shop", {}, {});
        Run(kCloseAfter);
        ASSERT_TRUE(m_network.Close());
        Await(flow);
        EXPECT_EQ(engine::Time::timeScale(), pending ? 0.0f : 1.0f);
        // Without this the next round would ask within the manager's lock and be refused. It also
        // works with the clock stopped, as after the second round.
        CoolDown();
    }
}

// Every end but a completed show reaches the error callback, with its own report, and the game
// goes on: the clock runs again and isShowingAd is cleared.
struct FailedInterstitialCase {
    const char* name;
    // Runs before the show that is tested and brings about the failure. The policy is passed in
    // because m_admob is protected in the fixture and the table's lambdas are not members of it.
    std::function<void(AdmobManagerTest&, admob::AdNetwork&, AdmobManager&)> arrange;
    // The last part of the report, for example ad_error in scene_game/interstitial/ad_error.
    const char* report;
};

// googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FailedInterstitialCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class FailedInterstitialTest : public AdmobManagerTest, public ::testing::WithParamInterface<FailedInterstitialCase> {};

TEST_P(FailedInterstitialTest, ReachesTheErrorCallbackAndResumesTheGame) {
    Calls calls;
    GetParam().arrange(*this, m_network, m_admob);
    engine::Task<void> flow = m_admob.ShowInterstitial("scene_game", calls.Closed(), calls.Error());
    Await(flow);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(calls.seen, std::vector<std::string>{"error"});
    EXPECT_FALSE(m_admob.isShowingAd);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Only the last report is compared, because the Capped case has already recorded the start and
    // the end of its first show.
    std::vector<std::string> reports = WatchReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::string("scene_game/interstitial/") + GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailedInterstitialTest,
    ::testing::Values(
        // Asked for before the network has started: the units are not initialised yet.
        FailedInterstitialCase{"NotInitialized",
                               [](AdmobManagerTest&, admob::AdNetwork&, AdmobManager& a) { a.Initialize().Forget(); },
                               "ad_not_initialized"},
        FailedInterstitialCase{"NotLoaded",
                               [](AdmobManagerTest& t, admob::AdNetwork& n, AdmobManager& a) {
                                   // Set before Initialize so that the first loads already find no
                                   // ad. The second that follows gives the network time to start,
                                   // which is what tells this case from NotInitialized.
                                   n.SetFillRate(0);
                                   a.Initialize().Forget();
                                   t.Run(1);
                               },
                               "ad_error"},
        FailedInterstitialCase{"FailedToShow",
                               [](AdmobManagerTest& t, admob::AdNetwork& n, AdmobManager&) {
                                   t.Ready();
                                   // Armed after the units have loaded, so the failure comes from
                                   // the show itself and not from a missing ad.
                                   n.FailNextShow(admob::AdError(0, "The ad could not be shown"));
                               },
                               "ad_error"},
        // The ads manager refuses shows for a second after the last one ended.
        FailedInterstitialCase{"Capped",
                               [](AdmobManagerTest& t, admob::AdNetwork& n, AdmobManager& a) {
                                   t.Ready();
                                   // The first flow gets no callbacks, so the test's record holds
                                   // only what the refused one calls. Waiting for its end puts the
                                   // next request right at the start of the lock.
                                   engine::Task<void> first = a.ShowInterstitial("scene_game", {}, {});
                                   t.Run(kCloseAfter);
                                   n.Close();
                                   t.Await(first);
                               },
                               "ad_error"}),
    [](const ::testing::TestParamInfo<FailedInterstitialCase>& info) { return std::string(info.param.name); });

// The wave-change timer runs on unscaled time and can ask while another interstitial shows: the
// refused flow reaches its error callback and leaves the pause to the one on screen.
TEST_F(AdmobManagerTest, ARefusedInterstitialLeavesTheShowingOnePausedUntilItEnds) {
    Ready();
    Calls first, second;
    engine::Task<void> showing = m_admob.ShowInterstitial("scene_game", first.Closed(), first.Error());
    // This request fails while the first ad is on screen. An ordinary failure restarts the clock
    // and clears isShowingAd; here both belong to the first flow and must stay as they are until
    // it ends.
    engine::Task<void> refused = m_admob.ShowInterstitial("scene_game", second.Closed(), second.Error());
    Await(refused);
    EXPECT_EQ(second.seen, std::vector<std::string>{"error"});
    EXPECT_TRUE(m_network.IsShowing());
    EXPECT_TRUE(m_admob.isShowingAd);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    Run(kCloseAfter);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(m_network.Close());
    Await(showing);
    EXPECT_EQ(first.seen, std::vector<std::string>{"closed"});
    EXPECT_FALSE(m_admob.isShowingAd);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdmobManagerTest, AnInterstitialWithoutCallbacksStillEndsTheFlow) {
    Ready();
    // Calling an empty std::function throws std::bad_function_call, so absent callbacks have to be
    // skipped for the flow to complete and the clock to run again.
    engine::Task<void> flow = m_admob.ShowInterstitial("dialog_mission", {}, {});
    Run(kCloseAfter);
    ASSERT_TRUE(m_network.Close());
    Await(flow);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// ---- outcomes the AdMob units never give: a scripted ads manager ------------------------------

class ScriptedAdPolicyTest : public AdPolicyFixture {
protected:
    // The units are shared with the bridge through m_units, so a test can end a running show
    // itself with Finish or Fail.
    Ambrix::testing::ScriptedFullScreenAd& Unit(AdFormat format) { return *m_units->fullScreen.at(format); }

    // The order of these members matters: the ads manager is built from the units, and the policy
    // from the ads manager.
    std::shared_ptr<Ambrix::testing::ScriptedAdBridge::Units> m_units =
        std::make_shared<Ambrix::testing::ScriptedAdBridge::Units>();
    std::shared_ptr<Ambrix::BaseAdsManager> m_ads = std::make_shared<Ambrix::BaseAdsManager>(
        std::make_unique<Ambrix::testing::ScriptedAdBridge>(m_units), std::function<void()>{}, m_revenue,
        std::make_shared<Ambrix::NullAudioManager>(), false);
    AdmobManager m_admob{m_revenue, m_ads};
};

TEST_F(ScriptedAdPolicyTest, ACancelledInterstitialReachesTheErrorCallback) {
    Calls calls;
    // There is no Initialize here, as the scripted unit takes the show at once. A cancel shares
    // the error callback with real failures but keeps its own report, ad_cancel.
    engine::Task<void> flow = m_admob.ShowInterstitial("dialog_pause", calls.Closed(), calls.Error());
    Unit(AdFormat::Interstitial).Finish({AdResult::Canceled, "Canceled"});
    Await(flow);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"error"});
    EXPECT_EQ(WatchReports().back(), "dialog_pause/interstitial/ad_cancel");
}

TEST_F(ScriptedAdPolicyTest, AShowThatBreaksIsAnErrorAndNeverBlocksPlay) {
    engine::LogCapture log;
    Calls calls;
    engine::Task<void> interstitial = m_admob.ShowInterstitial("scene_game", calls.Closed(), calls.Error());
    // Breaks the show with an exception. The flow has to catch it: its task completes
    // successfully, the text lands in the log as a warning, and the clock runs again.
    Unit(AdFormat::Interstitial).Fail();
    Await(interstitial);
    EXPECT_TRUE(interstitial.IsCompletedSuccessfully());
    EXPECT_FALSE(m_admob.isShowingAd);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(WatchReports().back(), "scene_game/interstitial/ad_error");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "show broke"));

    Run(1.1);  // the ads manager's lock after a show
    m_admob.ShowVideoReward("dialog_gift", "gift", calls.Reward(), calls.Error());
    Unit(AdFormat::Rewarded).Fail();
    // The rewarded flow is not awaited, so these frames give it time to reach its callback. Both
    // flows write to the same record, hence one error from each.
    Run(0.1);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"error", "error"}));
    EXPECT_EQ(WatchReports().back(), "dialog_gift/rewarded/ad_error");
}

// ---- rewarded ------------------------------------------------------------------------------------

TEST_F(AdmobManagerTest, AWatchedRewardedAdPaysCountsAndReportsItsConversion) {
    Ready();
    Calls calls;
    m_admob.ShowVideoReward("dialog_gift", "gift", calls.Reward(), calls.Error());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(m_network.IsShowing()) << "on screen in the call";
    EXPECT_TRUE(calls.seen.empty()) << "returns at once; the show goes on by itself";
    EXPECT_FALSE(m_admob.isShowingAd) << "only interstitial flows set it";

    WatchToTheEnd();
    // Closing the ad does not call back by itself; the flow needs further frames to resume, pay
    // and report.
    ASSERT_TRUE(RunUntil([&] { return !calls.seen.empty(); }, 2));
    EXPECT_EQ(calls.seen, std::vector<std::string>{"reward"});
    EXPECT_EQ(m_admob.GetCount(), 1);
    EXPECT_EQ(WatchReports(), (std::vector<std::string>{"dialog_gift/rewarded/ad_start", "dialog_gift/rewarded/ad_done"}));
    // The name carries the count after this ad, which went from 0 to 1.
    EXPECT_EQ(Conversions(), std::vector<std::string>{"conversion_watch_ad_1_times"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the caller restarts the clock when it pays";
}

TEST_F(AdmobManagerTest, ARewardedAdClosedEarlyIsACancel) {
    Ready();
    Calls calls;
    m_admob.ShowVideoReward("dialog_spin", "reward_coin", calls.Reward(), calls.Error());
    Run(1);
    // Closed after a second without CompleteShow, so no reward was earned. The count stays at 0
    // and no conversion is sent, although the same close would complete an interstitial.
    ASSERT_TRUE(m_network.Close());
    ASSERT_TRUE(RunUntil([&] { return !calls.seen.empty(); }, 2));
    EXPECT_EQ(calls.seen, std::vector<std::string>{"error"});
    EXPECT_EQ(m_admob.GetCount(), 0);
    EXPECT_EQ(WatchReports().back(), "dialog_spin/rewarded/ad_cancel");
    EXPECT_TRUE(Conversions().empty());
}

TEST_F(AdmobManagerTest, ARewardedAdThatIsNotLoadedReportsStartThenError) {
    m_network.SetFillRate(0);
    // Ready cannot be used here, since it waits for loaded ads and with a fill rate of 0 none
    // arrive.
    Await(m_admob.Initialize());
    Run(1);
    Calls calls;
    m_admob.ShowVideoReward("dialog_wave", "reward_coin", calls.Reward(), calls.Error());
    Run(0.1);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"error"});
    // The start is reported before the show is tried, so it appears even though no ad came on
    // screen.
    EXPECT_EQ(WatchReports(), (std::vector<std::string>{"dialog_wave/rewarded/ad_start", "dialog_wave/rewarded/ad_error"}));
    // Rewarded callers without an error callback (the not-enough dialogs) are simply not called.
    m_admob.ShowVideoReward("dialog_not_enough_gold", "reward_coin", calls.Reward(), {});
    Run(0.1);
    EXPECT_EQ(calls.seen.size(), 1u);
}

TEST_F(AdmobManagerTest, OnlyTheFirstTenWatchedAdsAreConversions) {
    Ready();
    // Must come after Ready, because Initialize sets the count back to 0. The two ads then take it
    // from 9 to 10, which is still reported, and to 11, which is not.
    m_admob.watchAd_count = 9;
    for (int i = 0; i < 2; ++i) {
        m_admob.ShowVideoReward("dialog_expedition", "expedition_reward", {}, {});
        WatchToTheEnd();
        // Lets the flow finish counting, the lock run out and the next rewarded ad load before the
        // loop asks again.
        CoolDown();
    }
    EXPECT_EQ(m_admob.GetCount(), 11);
    EXPECT_EQ(Conversions(), std::vector<std::string>{"conversion_watch_ad_10_times"});
}

TEST_F(AdmobManagerTest, ARewardedRequestDuringAnInterstitialIsCappedAndTheInterstitialGoesOn) {
    Ready();
    // Two records keep the flows apart: the refused request must reach only its own error
    // callback, and the interstitial must still end as closed.
    Calls interstitial, rewarded;
    engine::Task<void> flow = m_admob.ShowInterstitial("scene_game", interstitial.Closed(), interstitial.Error());
    m_admob.ShowVideoReward("dialog_gift", "gift", rewarded.Reward(), rewarded.Error());
    Frame();
    EXPECT_EQ(rewarded.seen, std::vector<std::string>{"error"});
    // The last report is the rewarded one because its request came second, after the interstitial
    // had reported its start.
    EXPECT_EQ(WatchReports().back(), "dialog_gift/rewarded/ad_error");
    Run(kCloseAfter);
    ASSERT_TRUE(m_network.Close());
    Await(flow);
    EXPECT_EQ(interstitial.seen, std::vector<std::string>{"closed"});
}

TEST_F(AdmobManagerTest, TheShortRewardedFlowWaitsForInitAndReportsNothing) {
    Calls calls;
    // This overload takes no category. Before init it calls neither callback, not even the error
    // one, and no show reaches the network.
    m_admob.ShowVideoReward(calls.Reward(), calls.Error());
    Run(0.5);
    EXPECT_TRUE(calls.seen.empty()) << "before init nothing happens";
    EXPECT_EQ(m_network.stats().shows, 0);

    Ready();
    m_admob.ShowVideoReward(calls.Reward(), calls.Error());
    // Unlike the longer form, this one leaves the game clock running, and the checks below show
    // that it neither counts the ad nor reports it.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    WatchToTheEnd();
    ASSERT_TRUE(RunUntil([&] { return !calls.seen.empty(); }, 2));
    // A single reward: the request made before init was dropped and not kept for later.
    EXPECT_EQ(calls.seen, std::vector<std::string>{"reward"});
    EXPECT_EQ(m_admob.GetCount(), 0);
    EXPECT_TRUE(WatchReports().empty());
    EXPECT_TRUE(Conversions().empty());

    CoolDown();
    m_admob.ShowVideoReward(calls.Reward(), calls.Error());
    // The second ad is closed without being completed, so the record grows to two entries and the
    // new one is the error.
    Run(1);
    m_network.Close();
    ASSERT_TRUE(RunUntil([&] { return calls.seen.size() == 2; }, 2));
    EXPECT_EQ(calls.seen.back(), "error");
}

}  // namespace
}  // namespace reef
