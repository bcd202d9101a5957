/*
 * Runs a BaseAdsManager against a scripted network, analytics and audio, with time moved on by the
 * engine fixture. A typical test starts the manager, requests a show, ends it through the scripted
 * unit and runs frames until the manager's own task completes. The units are reachable before the
 * start, so tests that need no network answer skip it. The time-out and cool-down tests run to
 * just before and just past a limit to pin both sides of it.
 */
#include "AdsTestSupport.h"

#include "sdk/BlockDialog.h"
#include "sdk/ads/AdsManagerExtension.h"
#include "sdk/ads/BaseAdsManager.h"
#include "sdk/ads/NullAdsManager.h"

#include "engine/app/Log.h"

#include <functional>
#include <stdexcept>

namespace Ambrix::testing {
namespace {

class BaseAdsManagerTest : public EngineFixture {
protected:
    // The lambda counts banner loads, and track turns on the reporting of shows to analytics. The
    // manager is handed the same unit, analytics and audio objects that the tests later script.
    explicit BaseAdsManagerTest(bool track = false)
        : m_manager(std::make_unique<ScriptedAdBridge>(m_units), [this] { ++m_bannerLoads; }, m_analytics, m_audio,
                    track) {}

    // The lookup throws std::out_of_range for a format without a scripted full-screen unit, such
    // as Banner.
    ScriptedFullScreenAd& Unit(AdFormat format) { return *m_units->fullScreen.at(format); }
    /// Starts the manager with the network answering at once.
    void Start() {
        // The answer is in place before Initialize asks for it, and the frame afterwards lets
        // waiting steps go on. Audio and analytics stay pending, so this does not wait for the
        // start task.
        m_units->started.SetResult(true);
        m_manager.Initialize(1.0f).Forget();
        Frame();
    }
    /// Frames until `task` completes (at most a second).
    template <class T>
    void Await(const engine::Task<T>& task) {
        // Completing a unit's task does not by itself finish the manager's; frames have to run in
        // between. A failed assertion here leaves this helper and not the calling test.
        RunUntil([&] { return task.IsCompleted(); }, 1.0);
        ASSERT_TRUE(task.IsCompleted());
    }

    std::shared_ptr<ScriptedAdBridge::Units> m_units = std::make_shared<ScriptedAdBridge::Units>();
    // Built with false so that its start stays pending. A finished analytics or audio start could
    // end the manager's start early and hide what the time-out does.
    std::shared_ptr<RecordingAnalytics> m_analytics = std::make_shared<RecordingAnalytics>(false);
    std::shared_ptr<PendingAudio> m_audio = std::make_shared<PendingAudio>();
    int m_bannerLoads = 0;
    // Must stay the last member: its constructor uses the ones above, and it is destroyed before
    // them.
    BaseAdsManager m_manager;
};

// The same set-up with reporting on, for tests that check analytics events.
class TrackingAdsManagerTest : public BaseAdsManagerTest {
protected:
    TrackingAdsManagerTest() : BaseAdsManagerTest(true) {}
};

// ---- start ---------------------------------------------------------------------------------------

TEST_F(BaseAdsManagerTest, ALateNetworkCallsBackFalseAtTheTimeOutAndStillInitialisesTheUnits) {
    std::vector<bool> answers;
    engine::Task<void> init = m_manager.Initialize(0.5f, [&](bool ok) { answers.push_back(ok); });
    // Equal shared state proves that both calls returned one task. The 3.0 of the second call does
    // not extend the limit of 0.5, as the next steps show.
    EXPECT_EQ(m_manager.Initialize(3.0f).SharedState(), init.SharedState()) << "a second call returns the first task";
    Run(0.45);
    EXPECT_FALSE(init.IsCompleted());
    // Total time is now 0.45 + 0.1 = 0.55, just past the limit of 0.5.
    Run(0.1);
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Unit(AdFormat::Rewarded).initializeCalls, 0);

    // The network answers after the callback already got false. Its answer must still initialise
    // the units, once each, without a second callback.
    m_units->started.SetResult(true);
    Run(0.1);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the callback is called at most once";
    for (auto& [format, unit] : m_units->fullScreen) EXPECT_EQ(unit->initializeCalls, 1);
}

TEST_F(BaseAdsManagerTest, ANetworkThatAnswersFalseStillGetsItsUnitsInitialised) {
    std::vector<bool> answers;
    m_manager.Initialize(2.0f, [&](bool ok) { answers.push_back(ok); }).Forget();
    m_units->started.SetResult(false);
    Run(0.1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Unit(AdFormat::Interstitial).initializeCalls, 1);
    // Runs past the time-out of 2.0 to show that it adds no second call once the network has
    // answered.
    Run(3);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(BaseAdsManagerTest, StartedAudioOrAnalyticsCompleteTheStartAtOnce) {
    // Audio alone is answered here, while network and analytics stay pending. No frame runs, so
    // the start has to finish inside the Initialize call, well before its limit of 5.
    m_audio->started.SetResult();
    engine::Task<void> init = m_manager.Initialize(5.0f);
    EXPECT_TRUE(init.IsCompleted());
}

// A start that loses the race to the time-out and fails afterwards leaves a warning.
TEST_F(BaseAdsManagerTest, AStartThatFailsAfterTheTimeOutIsLogged) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* expected;
    };
    const Case cases[] = {
        {"network",
         [this] {
             m_units->started.SetException(std::make_exception_ptr(std::runtime_error("network refused")));
         },
         "Ads network start failed: network refused"},
        {"audio",
         [this] {
             m_audio->started.SetException(std::make_exception_ptr(std::runtime_error("Could not load boom")));
         },
         "Audio start failed: Could not load boom"},
    };
    engine::Task<void> init = m_manager.Initialize(0.5f);
    // Lets the limit of 0.5 pass first. The start then counts as successful, and the failures
    // below arrive when nobody is waiting for them any more.
    Run(0.6);
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the network warning from satisfying the audio case. It has
        // to exist before the failure is triggered.
        engine::LogCapture log;
        c.fail();
        Run(0.1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.expected));
    }
}

// ---- shows -----------------------------------------------------------------------------------------

TEST_F(BaseAdsManagerTest, OneShowAtATimeUnderTheBlockingLayerWithTheSoundOff) {
    Start();
    // Music and sound get different values so that restoring can be told from switching both on:
    // off and on before the show, both off during it, off and on again afterwards.
    m_audio->SetMusicEnabled(false);
    m_audio->SetSoundEnabled(true);
    engine::Task<ShowResult> first = m_manager.ShowFullScreenAd(AdFormat::Rewarded);
    EXPECT_EQ(BlockDialog::ActiveCount(), 1);
    EXPECT_FALSE(m_audio->IsSoundEnabled());
    EXPECT_FALSE(m_audio->IsMusicEnabled());

    // The refusal needs no frame and covers other formats too: a rewarded ad is showing, and the
    // interstitial unit is not even asked.
    engine::Task<ShowResult> second = AdsManagerExtension::ShowInterstitialAd(m_manager);
    ASSERT_TRUE(second.IsCompleted()) << "refused at once";
    EXPECT_EQ(second.Result(), (ShowResult{AdResult::Capped, "Capped"}));
    EXPECT_EQ(Unit(AdFormat::Interstitial).shows, 0);

    Unit(AdFormat::Rewarded).Finish({AdResult::Completed, ""});
    Await(first);
    EXPECT_EQ(first.Result(), (ShowResult{AdResult::Completed, ""}));
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
    EXPECT_FALSE(m_audio->IsMusicEnabled());
    EXPECT_TRUE(m_audio->IsSoundEnabled());
}

TEST_F(BaseAdsManagerTest, TheLockHoldsForOneSecondAfterAShowEnds) {
    Start();
    engine::Task<ShowResult> show = m_manager.ShowFullScreenAd(AdFormat::Interstitial);
    Unit(AdFormat::Interstitial).Finish({AdResult::Completed, ""});
    Await(show);
    EXPECT_FALSE(m_manager.IsDisplayingAd());
    // The show is over but the lock outlasts it, so the two queries differ during the cool-down.
    EXPECT_TRUE(m_manager.IsAdLocked());
    Run(0.5);
    // Half a second in, the request is refused at once, so its result can be read without waiting.
    EXPECT_EQ(m_manager.ShowFullScreenAd(AdFormat::Interstitial).Result().result, AdResult::Capped);
    // Brings the time since the show to about 1.1 seconds, past the lock of one second.
    Run(0.6);
    engine::Task<ShowResult> later = m_manager.ShowFullScreenAd(AdFormat::Interstitial);
    EXPECT_FALSE(later.IsCompleted());
    // The first and the last request reached the unit; the capped one in between did not.
    EXPECT_EQ(Unit(AdFormat::Interstitial).shows, 2);
}

TEST_F(BaseAdsManagerTest, AFailedShowGivesBackSoundAndLockAndFailsTheRequest) {
    Start();
    m_audio->SetMusicEnabled(true);
    m_audio->SetSoundEnabled(true);
    engine::Task<ShowResult> show = m_manager.ShowFullScreenAd(AdFormat::Rewarded);
    // The failure comes through the task of a show already in progress, after sound and lock were
    // taken.
    Unit(AdFormat::Rewarded).Fail();
    Await(show);
    EXPECT_TRUE(show.IsFaulted());
    EXPECT_THROW(show.Result(), std::runtime_error);
    EXPECT_TRUE(m_audio->IsMusicEnabled());
    EXPECT_TRUE(m_audio->IsSoundEnabled());
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
    EXPECT_FALSE(m_manager.IsDisplayingAd());
    // A failed show cools down like a completed one. The lock must lapse here, or the next request
    // would be capped before it reached the throwing unit.
    Run(1.05);
    EXPECT_FALSE(m_manager.IsAdLocked());

    // A unit whose show throws at once takes the same way out.
    Unit(AdFormat::AppOpen).throwOnShow = true;
    // The unit throws inside this call, yet the manager returns normally and delivers the
    // exception through the task.
    engine::Task<ShowResult> thrown = m_manager.ShowFullScreenAd(AdFormat::AppOpen);
    Await(thrown);
    EXPECT_THROW(thrown.Result(), std::runtime_error);
    EXPECT_TRUE(m_audio->IsSoundEnabled());
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
}

TEST_F(BaseAdsManagerTest, CodesOfFormatsWithoutAFullScreenUnitAreNotLoaded) {
    EXPECT_EQ(m_manager.LoadAdCode(AdFormat::Banner), AdResult::NotLoaded);
    EXPECT_EQ(m_manager.ShowAdCode(AdFormat::Rect), AdResult::NotLoaded);
    // A format with a full-screen unit passes on that unit's own code, which is Completed in the
    // scripted one.
    EXPECT_EQ(m_manager.LoadAdCode(AdFormat::Rewarded), AdResult::Completed);
}

TEST_F(BaseAdsManagerTest, WithoutTrackingNothingIsReported) {
    Start();
    engine::Task<ShowResult> show = m_manager.ShowFullScreenAd(AdFormat::Rewarded);
    Unit(AdFormat::Rewarded).Finish({AdResult::Completed, ""});
    Await(show);
    // The show ran to its end, so an empty list means that reporting is off and not that nothing
    // happened.
    EXPECT_TRUE(m_analytics->events.empty());
}

TEST_F(TrackingAdsManagerTest, ACompletedShowReportsItsEventThenTrackAdWithTheExtraParameters) {
    Start();
    // The extra parameters include ad_result, a key the manager also fills. The caller's value
    // wins, so "x" is expected below where the show's own result would otherwise stand.
    engine::Task<ShowResult> show = AdsManagerExtension::ShowRewardedAd(m_manager, ParameterMap{{"ad_result", "x"}, {"where", "shop"}});
    Unit(AdFormat::Rewarded).Finish({AdResult::Completed, ""});
    Await(show);
    ASSERT_EQ(m_analytics->events.size(), 2u);
    EXPECT_EQ(m_analytics->events[0].name, "conv_rewarded_completed");
    // The extra parameters go to track_ad alone; the completion event carries none.
    EXPECT_TRUE(m_analytics->events[0].parameters.empty());
    EXPECT_EQ(m_analytics->events[1].name, "track_ad");
    EXPECT_EQ(m_analytics->events[1].parameters, (ParameterMap{{"ad_format", "rewarded"},
                                                               {"ad_result", "x"},
                                                               {"message", ""},
                                                               {"where", "shop"}}));
}

TEST_F(TrackingAdsManagerTest, CappedDuringTheCoolDownIsReportedButNotDuringAShow) {
    Start();
    engine::Task<ShowResult> show = m_manager.ShowFullScreenAd(AdFormat::Interstitial);
    m_manager.ShowFullScreenAd(AdFormat::Interstitial).Forget();  // during the show: not reported
    Unit(AdFormat::Interstitial).Finish({AdResult::Canceled, "Canceled"});
    Await(show);
    // No time has run since the show ended, so the lock still holds. Of the three requests, the
    // first reports canceled, the second reports nothing and this one reports capped.
    m_manager.ShowFullScreenAd(AdFormat::Interstitial).Forget();  // cooling down: reported
    std::vector<std::string> results;
    // Events without ad_result are skipped, so a stray completion event would not show up in this
    // list. The count of events below catches it.
    for (const AnalyticsCall& call : m_analytics->events)
        if (const AnyValue* r = call.parameters.Find("ad_result")) results.push_back(r->ToDisplayString());
    EXPECT_EQ(results, (std::vector<std::string>{"canceled", "capped"}));
    EXPECT_EQ(m_analytics->events.size(), 2u) << "no completion event for a canceled show";
}

// ---- observers, revenue, waiting -------------------------------------------------------------------

TEST_F(BaseAdsManagerTest, LoadOutcomesOfFullScreenUnitsReachTheObservers) {
    std::vector<std::string> seen;
    AdsManagerObserver o;
    o.OnAdLoad = [&](AdFormat f, bool loaded) { seen.push_back(ToString(f) + (loaded ? ":true" : ":false")); };
    m_manager.AddObserver(o);
    // Works without a start, because the manager already listens to its units once it is
    // constructed.
    Unit(AdFormat::Interstitial).LoadsNow(true);
    Unit(AdFormat::Rewarded).LoadsNow(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"Interstitial:true", "Rewarded:false"}));
}

TEST_F(BaseAdsManagerTest, PaidImpressionsGoToTheAnalyticsRevenue) {
    Start();
    // The listener is set during the start, and a fatal check stops the test before a null pointer
    // is used.
    ASSERT_NE(m_units->listener, nullptr);
    m_units->listener->OnAdPaid(AdNetwork::AdMob, "House", 1.25, "USD", AdFormat::Interstitial, "unit");
    ASSERT_EQ(m_analytics->revenue.size(), 1u);
    // Exact comparison is fine here, as 1.25 has an exact binary form and is passed on without
    // arithmetic.
    EXPECT_EQ(m_analytics->revenue[0].value, 1.25);
    EXPECT_EQ(m_analytics->revenue[0].source, "House");
    EXPECT_EQ(m_analytics->revenue[0].format, AdFormat::Interstitial);
}

TEST_F(BaseAdsManagerTest, WaitForAdLoadedAnswersOnTheNextOutcomeOrTheTimeOut) {
    Unit(AdFormat::Interstitial).loaded = true;
    // A unit that is already loaded answers at once, so the result is read without running a
    // frame.
    EXPECT_TRUE(m_manager.WaitForAdLoaded(AdFormat::Interstitial, 1).Result());

    Unit(AdFormat::Rewarded).loaded = false;
    engine::Task<bool> wait = m_manager.WaitForAdLoaded(AdFormat::Rewarded, 1);
    Run(0.2);
    // The outcome comes 0.2 seconds into a wait of 1, so the observer call and not the time-out
    // ends it.
    Unit(AdFormat::Rewarded).LoadsNow(true);
    Await(wait);
    EXPECT_TRUE(wait.Result());

    Unit(AdFormat::AppOpen).loaded = false;
    engine::Task<bool> timedOut = m_manager.WaitForAdLoaded(AdFormat::AppOpen, 0.5f);
    // No outcome is dispatched for this unit, so after 0.6 seconds the limit of 0.5 has ended the
    // wait with false.
    Run(0.6);
    ASSERT_TRUE(timedOut.IsCompleted());
    EXPECT_FALSE(timedOut.Result());
}

TEST_F(BaseAdsManagerTest, TheBannerCallbackIsCalledWhenTheBannerLoads) {
    // Raises the loaded event by hand on the banner's observers, the manager's among them. An
    // observer may leave OnLoaded unset, hence the check.
    m_manager.BannerAd()->DispatchEvent([](const AdObserver& o) {
        if (o.OnLoaded) o.OnLoaded();
    });
    EXPECT_EQ(m_bannerLoads, 1);
}

TEST_F(BaseAdsManagerTest, TheNullManagerStartsAtOnceAndShowsNothing) {
    NullAdsManager manager(std::make_shared<NullAnalyticsManager>(), std::make_shared<NullAudioManager>());
    std::vector<bool> answers;
    // Both the task and the callback must be finished when the call returns, and the callback gets
    // true although there is no network.
    EXPECT_TRUE(manager.Initialize(1, [&](bool ok) { answers.push_back(ok); }).IsCompleted());
    EXPECT_EQ(answers, std::vector<bool>{true});
    engine::Task<ShowResult> show = manager.ShowFullScreenAd(AdFormat::Rewarded);
    Await(show);
    // A show without ads completes normally with NotConfigured; it does not fail the task, so
    // callers can read the result as usual.
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::NotConfigured, "No ads"}));
    EXPECT_FALSE(manager.IsBannerAdLoaded());
}

}  // namespace
}  // namespace Ambrix::testing
