#include "platform/admob/AdNetworkTestSupport.h"

#include "platform/admob/AdInspectorOverlay.h"
#include "platform/admob/AdOverlay.h"
#include "platform/admob/AppOpenAd.h"
#include "platform/admob/InterstitialAd.h"
#include "platform/admob/MobileAds.h"
#include "platform/admob/RewardedAd.h"
#include "platform/admob/RewardedInterstitialAd.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::standin::admob::testing {
namespace {

const std::string kUnit = "test-unit";

/// What one full-screen advertisement raised, in order.
struct Recorder {
    // Tests compare the whole list, so an extra, missing or misplaced event fails as well.
    std::vector<std::string> events;
    int64_t paid = 0;
    std::string failure;

    // The handlers hold a pointer to this recorder, so it must stay alive and at the same address
    // while the ad can still raise events.
    void Attach(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
        ad.OnAdImpressionRecorded.Add([this] { events.push_back("impression"); });
        ad.OnAdPaid.Add([this](const AdValue& v) {
            events.push_back("paid");
            paid = v.value;
        });
        ad.OnAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](const AdError& e) {
            events.push_back("failed");
            failure = e.GetMessage();
        });
        ad.OnAdClicked.Add([this] { events.push_back("clicked"); });
    }
};

class AdNetworkTest : public NetworkFixture {
protected:
    // Starts a load and steps frames until the callback has answered, for at most ten simulated
    // seconds. An error or a timeout is recorded as a failure but does not stop the test, so
    // callers check the returned pointer themselves.
    template <class Ad>
    std::shared_ptr<Ad> LoadFilled() {
        std::shared_ptr<Ad> loaded;
        // Kept apart from the pointer because a failed load also answers, with a null ad.
        bool answered = false;
        auto callback = [&](std::shared_ptr<Ad> ad, const LoadAdError* error) {
            answered = true;
            EXPECT_EQ(error, nullptr) << (error ? error->GetMessage() : "");
            loaded = std::move(ad);
        };
        // AppOpenAd::Load takes a screen orientation as well. The branch is chosen at compile
        // time, so each ad type only has to compile its own call.
        if constexpr (std::is_same_v<Ad, AppOpenAd>) {
            Ad::Load(kUnit, ScreenOrientation::LandscapeLeft, AdRequest{}, callback);
        } else {
            Ad::Load(kUnit, AdRequest{}, callback);
        }
        EXPECT_TRUE(RunUntil([&] { return answered; }));
        return loaded;
    }

    /// The design-pixel centre of a UI object (for taps through the event system).
    static Vector2 DesignCenter(const GameObject& go) {
        const RectTransform& rt = *RectTransform::Of(go);
        // The rect's centre is local to its transform, so it goes through world space before a
        // default camera view turns it into design pixels.
        Vector3 world = rt.TransformPoint(rt.rect().center());
        return CameraView{}.WorldToDesign(world);
    }
};

// ---- loads ---------------------------------------------------------------------------------------

TEST_F(AdNetworkTest, ALoadAnswersAfterItsLatencyThroughTheEventQueue) {
    m_network.SetLatency(0.5);
    // A time below zero marks "not answered yet", since the simulated clock may itself read 0.
    double answeredAt = -1;
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load(kUnit, AdRequest{}, [&](std::shared_ptr<InterstitialAd> a, const LoadAdError* e) {
        EXPECT_EQ(e, nullptr);
        answeredAt = Now();
        ad = std::move(a);
    });
    EXPECT_EQ(answeredAt, -1) << "a load never answers inside the call";
    ASSERT_TRUE(RunUntil([&] { return ad != nullptr; }));
    EXPECT_GE(answeredAt, 0.5);
    // Time moves in whole frames, so the answer may come a little late: four frames of 1/60 s
    // allow up to about 0.567 s.
    EXPECT_LT(answeredAt, 0.5 + 4 * kFrame);
    ASSERT_NE(ad->GetResponseInfo().GetLoadedAdapterResponseInfo(), nullptr);
    EXPECT_EQ(ad->GetResponseInfo().GetLoadedAdapterResponseInfo()->adSourceName, AdNetwork::kHouseAdSource);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(m_network.stats().fills, 1);
}

TEST_F(AdNetworkTest, UnfilledAndRefusedLoadsFailWithTheirErrors) {
    struct Case {
        const char* name;
        std::function<void(AdNetwork&)> arrange;
        std::string unit;
        int code;
        std::string message;
    };
    // Each case arranges one cause of failure and gives the code and message expected from it. In
    // "set error" the zero fill rate makes the load fail and SetLoadError picks the error. The
    // queued outcome has an empty message, which must arrive empty rather than be replaced by a
    // standard text.
    std::vector<Case> cases = {
        {"no fill", [](AdNetwork& n) { n.SetFillRate(0); }, kUnit, 3, "No fill."},
        {"set error", [](AdNetwork& n) { n.SetFillRate(0), n.SetLoadError(0, "Internal error."); }, kUnit, 0,
         "Internal error."},
        {"empty unit id", [](AdNetwork&) {}, "", 1, "Invalid request. The ad unit id is empty."},
        {"offline",
         [](AdNetwork&) { Application::SetInternetReachability(NetworkReachability::NotReachable); }, kUnit, 2,
         "Network error."},
        {"queued", [](AdNetwork& n) { n.QueueLoadOutcome(LoadAdError(3, "")); }, kUnit, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network per case keeps fill rates, queued outcomes and counts from leaking into
        // the next one. It must take over from the fixture's network while it lives, as its own
        // failedLoads is checked below.
        AdNetwork network(QuietSettings());
        network.SetRaiseAdEventsOnMainThread(true);
        c.arrange(network);
        bool answered = false;
        RewardedAd::Load(c.unit, AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
            answered = true;
            EXPECT_EQ(ad, nullptr);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->GetCode(), c.code);
            EXPECT_EQ(e->GetMessage(), c.message);
            EXPECT_EQ(e->GetResponseInfo().GetLoadedAdapterResponseInfo(), nullptr);
        });
        EXPECT_TRUE(RunUntil([&] { return answered; }));
        EXPECT_EQ(network.stats().failedLoads, 1);
        // Undoes the unreachable network of the "offline" case; the case after it would otherwise
        // get that error.
        Application::Reset();
    }
}

TEST_F(AdNetworkTest, PartialFillIsDrawnFromTheSeed) {
    // Runs 200 loads on a network of its own and writes each answer down as 1 or 0, so two runs
    // can be compared as strings.
    auto outcomes = [this](uint64_t seed) {
        AdNetworkSettings s = QuietSettings();
        s.fillRate = 0.5;
        s.seed = seed;
        AdNetwork network(s);
        std::string out;
        for (int i = 0; i < 200; ++i)
            InterstitialAd::Load(kUnit, AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
                out += ad ? '1' : '0';
            });
        RunUntil([&] { return out.size() == 200; });
        return out;
    };
    std::string a = outcomes(7), b = outcomes(7), c = outcomes(8);
    ASSERT_EQ(a.size(), 200u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // At a fill rate of 0.5, 100 fills are expected with a standard deviation of about 7, so 70
    // and 130 lie more than four deviations away. The seed is fixed, so the count does not vary
    // from run to run.
    long fills = std::count(a.begin(), a.end(), '1');
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
}

// ---- full-screen shows --------------------------------------------------------------------------

TEST_F(AdNetworkTest, AnInterstitialIsOnScreenInTheSameCallAndClosesAfterItsDelay) {
    auto ad = LoadFilled<InterstitialAd>();
    ASSERT_TRUE(ad);
    Recorder rec;
    rec.Attach(*ad);
    // Compared after Show to prove that the overlay appeared without a frame being stepped.
    long long frame = Time::frameCount();
    ad->Show();
    ASSERT_TRUE(m_network.OverlayVisible());
    EXPECT_EQ(Time::frameCount(), frame);
    Canvas* overlay = m_network.OverlayCanvas();
    ASSERT_NE(overlay, nullptr);
    for (Canvas* other : Canvas::All()) {
        if (other == overlay) continue;
        // Strictly greater: with an equal order the ad might be drawn below a canvas of the game.
        EXPECT_GT(overlay->sortingOrder(), other->sortingOrder());
    }
    // An ad is used up as soon as it is shown, not when it closes.
    EXPECT_FALSE(ad->CanShowAd());

    Frame();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_EQ(rec.paid, m_network.ImpressionValue(AdKind::Interstitial));

    // Not closable during the first two seconds: the close button is not there.
    EXPECT_FALSE(m_network.Close());
    AdOverlay* view = overlay->gameObject().GetComponent<AdOverlay>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->closeButton()->gameObject().activeInHierarchy());
    EXPECT_NE(view->countdownText()->text().find("2"), std::string::npos);
    // With the frame above this comes to about 1.92 s, just short of the two-second delay. The
    // next 0.2 s brings it to about 2.12 s, just past it.
    Run(1.9);
    EXPECT_FALSE(m_network.IsShowClosable());
    Run(0.2);
    EXPECT_TRUE(m_network.IsShowClosable());
    EXPECT_TRUE(view->closeButton()->gameObject().activeInHierarchy());

    // Close takes the overlay down inside the call, while the "closed" event is looked for only
    // after the next frame.
    EXPECT_TRUE(m_network.Close());
    EXPECT_FALSE(m_network.OverlayVisible());
    EXPECT_FALSE(m_network.IsShowing());
    Frame();
    EXPECT_EQ(rec.events.back(), "closed");
    EXPECT_EQ(m_network.stats().impressions, 1);
}

TEST_F(AdNetworkTest, TheCloseButtonClosesThroughTheEventSystemAndTheBackdropSwallowsTaps) {
    auto ad = LoadFilled<InterstitialAd>();
    ASSERT_TRUE(ad);
    ad->Show();
    AdOverlay* view = m_network.OverlayCanvas()->gameObject().GetComponent<AdOverlay>();
    // Skips the close delay, so the button can be tapped without waiting two seconds.
    m_network.CompleteShow();
    Frame();
    // A tap far from the panel lands on the backdrop, not on the game.
    EXPECT_NE(m_events->Raycast({20, 1060}), nullptr);
    EXPECT_EQ(&Canvas::Of(*m_events->Raycast({20, 1060}))->gameObject(), &m_network.OverlayCanvas()->gameObject());
    Vector2 at = DesignCenter(view->closeButton()->gameObject());
    // A click needs both halves at the same point; the ad must be gone right after the release.
    m_events->PointerDown(at);
    m_events->PointerUp(at);
    EXPECT_FALSE(m_network.IsShowing());
}

TEST_F(AdNetworkTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
    // Closed early: closed, never rewarded.
    auto early = LoadFilled<RewardedAd>();
    ASSERT_TRUE(early);
    int rewards = 0;
    early->Show([&](const Reward&) { ++rewards; });
    EXPECT_TRUE(m_network.IsShowClosable()) << "a rewarded ad can always be skipped";
    Run(2);
    EXPECT_TRUE(m_network.Close());
    // Together with the two seconds before the close this goes past the five-second watch, so a
    // reward timer that kept running would be caught.
    Run(6);
    EXPECT_EQ(rewards, 0);

    // Watched: the reward comes when the watch ends, while it is still on screen.
    auto watched = LoadFilled<RewardedAd>();
    ASSERT_TRUE(watched);
    Recorder rec;
    rec.Attach(*watched);
    watched->Show([&](const Reward& r) {
        ++rewards;
        EXPECT_EQ(r.amount, 1);
        // Written into the recorder's list so that the reward's place among the ad's own events
        // can be checked.
        rec.events.push_back("reward");
    });
    AdOverlay* view = m_network.OverlayCanvas()->gameObject().GetComponent<AdOverlay>();
    Run(2.5);
    // 2.5 s of a five-second watch is half the bar. The next 2.6 s passes the end at 5.1 s, and
    // the reward must come although nobody has closed the ad.
    EXPECT_NEAR(view->progressFill()->fillAmount(), 0.5f, 0.05f);
    EXPECT_EQ(rewards, 0);
    Run(2.6);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(m_network.IsShowing());
    EXPECT_TRUE(m_network.Close());
    Frame();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"opened", "impression", "paid", "reward", "closed"}));
    EXPECT_EQ(m_network.stats().rewards, 1);
}

TEST_F(AdNetworkTest, WithARewardLagTheRewardArrivesAfterTheClose) {
    AdNetworkSettings s = QuietSettings();
    s.rewardLagSeconds = 0.2;
    // Set before the load, so the ad is loaded and shown under the new lag.
    m_network.SetSettings(s);
    auto ad = LoadFilled<RewardedInterstitialAd>();
    ASSERT_TRUE(ad);
    Recorder rec;
    rec.Attach(*ad);
    ad->Show([&](const Reward&) { rec.events.push_back("reward"); });
    EXPECT_TRUE(m_network.CompleteShow());
    // Half a second is longer than the 0.2 s lag, yet no reward may come: the lag counts from the
    // close, not from the end of the watch.
    Run(0.5);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "reward"), 0);
    double closedAt = Now();
    m_network.Close();
    double rewardAt = -1;
    ASSERT_TRUE(RunUntil([&] {
        // The condition runs before each frame, so it notes the time at which the reward is first
        // seen and then leaves it alone. That can be a frame or so late, hence the tolerance of
        // three frames below.
        if (!rec.events.empty() && rec.events.back() == "reward" && rewardAt < 0) rewardAt = Now();
        return rewardAt >= 0;
    }));
    EXPECT_NEAR(rewardAt - closedAt, 0.2, 3 * kFrame);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"opened", "impression", "paid", "closed", "reward"}));
}

TEST_F(AdNetworkTest, ShowsThatCannotOpenRaiseFailedAndDrawNothing) {
    struct Case {
        const char* name;
        std::function<void(AdNetwork&, FullScreenAd&)> arrange;
        std::string message;
    };
    // An empty message stands for "no event expected". The expired case steps a single frame as
    // long as the whole expiry time instead of simulating it in small steps.
    std::vector<Case> cases = {
        {"forced", [](AdNetwork& n, FullScreenAd&) { n.FailNextShow(AdError(7, "Forced.")); }, "Forced."},
        {"destroyed", [](AdNetwork&, FullScreenAd& ad) { ad.Destroy(); }, ""},
        {"expired", [this](AdNetwork&, FullScreenAd&) { Frame(AdNetwork::kExpirySeconds); }, "The ad has expired."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ad = LoadFilled<InterstitialAd>();
        ASSERT_TRUE(ad);
        Recorder rec;
        rec.Attach(*ad);
        c.arrange(m_network, *ad);
        ad->Show();
        EXPECT_FALSE(m_network.OverlayVisible());
        Frame();
        // A destroyed advertisement raises nothing at all.
        if (c.message.empty()) {
            EXPECT_TRUE(rec.events.empty());
        } else {
            EXPECT_EQ(rec.events, std::vector<std::string>{"failed"});
            EXPECT_EQ(rec.failure, c.message);
        }
    }
    // Checked once after all the cases: none of the three failed shows may count as an impression.
    EXPECT_EQ(m_network.stats().impressions, 0);
}

TEST_F(AdNetworkTest, OneAdAtATimeAndEachOnlyOnce) {
    auto first = LoadFilled<InterstitialAd>();
    auto second = LoadFilled<AppOpenAd>();
    ASSERT_TRUE(first && second);
    Recorder rec1, rec2;
    rec1.Attach(*first);
    rec2.Attach(*second);
    first->Show();
    // The first ad is still on screen, so this one must fail without disturbing it.
    second->Show();
    Frame();
    EXPECT_EQ(rec2.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(rec2.failure, "Another ad is already showing.");
    // An interstitial cannot be closed during its first two seconds, so the show is completed
    // before Close.
    m_network.CompleteShow();
    m_network.Close();
    // Nothing is on screen any more, so the failure can only come from this ad having been used.
    first->Show();
    Frame();
    EXPECT_EQ(rec1.events.back(), "failed");
    EXPECT_EQ(rec1.failure, "The ad has already been shown.");
    EXPECT_FALSE(m_network.IsShowing());
}

TEST_F(AdNetworkTest, TheSimulatedViewerClosesWhenAutocloseIsOn) {
    AdNetworkSettings s = QuietSettings();
    s.autoCloseSeconds = 0.5;
    m_network.SetSettings(s);
    auto ad = LoadFilled<InterstitialAd>();
    ASSERT_TRUE(ad);
    ad->Show();
    // The simulated viewer waits until the ad can be closed: two seconds of delay plus 0.5 s make
    // 2.5 s. The ad must still be there at 2.3 s and be gone at 2.6 s.
    Run(2.3);
    EXPECT_TRUE(m_network.IsShowing());
    Run(0.3);
    EXPECT_FALSE(m_network.IsShowing());
}

TEST_F(AdNetworkTest, ClicksAndTheTestBadgeFollowTheRequestConfiguration) {
    // This device's id is listed second, so the whole list of test devices has to be searched. The
    // badge on the overlay shows that it was found.
    MobileAds::SetRequestConfiguration({{"other", m_network.settings().deviceId}});
    auto ad = LoadFilled<InterstitialAd>();
    ASSERT_TRUE(ad);
    Recorder rec;
    rec.Attach(*ad);
    ad->Show();
    AdOverlay* view = m_network.OverlayCanvas()->gameObject().GetComponent<AdOverlay>();
    EXPECT_TRUE(view->testBadge()->activeInHierarchy());
    EXPECT_TRUE(m_network.ClickShow());
    Frame();
    EXPECT_EQ(rec.events.back(), "clicked");
}

TEST_F(AdNetworkTest, WithoutTheMainThreadSwitchEventsAreRaisedOnTheSpot) {
    auto ad = LoadFilled<InterstitialAd>();
    ASSERT_TRUE(ad);
    // Turned off before Show, and no frame is stepped afterwards: the events must already be in
    // the list when Show returns.
    m_network.SetRaiseAdEventsOnMainThread(false);
    Recorder rec;
    rec.Attach(*ad);
    ad->Show();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"opened", "impression", "paid"}));
}

TEST_F(AdNetworkTest, TheOverlayOutlivesASceneChange) {
    Engine::RegisterScene("Scenes/AdNetworkTestOther", [](Scene&) {});
    auto ad = LoadFilled<InterstitialAd>();
    ASSERT_TRUE(ad);
    ad->Show();
    m_engine.LoadSceneAsync("Scenes/AdNetworkTestOther");
    // Two frames let the asynchronous load finish and the new scene take over. The overlay would
    // vanish here if it belonged to the old scene.
    Frame();
    Frame();
    EXPECT_TRUE(m_network.OverlayVisible());
}

// ---- start and inspector ----------------------------------------------------------------------------

TEST_F(AdNetworkTest, InitializeAnswersEveryCallerOnceAfterTheLatency) {
    int answers = 0;
    MobileAds::Initialize([&](const InitializationStatus& status) {
        ++answers;
        EXPECT_FALSE(status.adapters.empty());
    });
    // Called while the first start is still running; it must join that start and get an answer of
    // its own.
    MobileAds::Initialize([&](const InitializationStatus&) { ++answers; });
    EXPECT_FALSE(m_network.IsInitialized());
    // Well over the 0.1 s latency of the test settings, so a second answer to either caller would
    // show up in the count.
    Run(0.5);
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(m_network.IsInitialized());
    // Once the network has started there is no latency left to wait for: one frame is enough for
    // the answer.
    MobileAds::Initialize([&](const InitializationStatus&) { ++answers; });
    Frame();
    EXPECT_EQ(answers, 3);
}

TEST_F(AdNetworkTest, TheInspectorOpensOnceAndReportsItsClose) {
    std::vector<std::string> answers;
    // A null error is the normal end of the inspector and is noted as "closed"; otherwise the
    // message is kept.
    auto record = [&](const AdInspectorError* e) { answers.push_back(e ? e->GetMessage() : "closed"); };
    MobileAds::OpenAdInspector(record);
    EXPECT_TRUE(m_network.IsInspectorOpen());
    MobileAds::OpenAdInspector(record);
    Frame();
    // Only the second caller has been answered so far. The first callback stays pending until the
    // inspector closes.
    EXPECT_EQ(answers, std::vector<std::string>{"The ad inspector is already open."});
    EXPECT_TRUE(m_network.CloseInspector());
    // False because nothing is open any more, so closing twice is harmless and reports nothing
    // new.
    EXPECT_FALSE(m_network.CloseInspector());
    Frame();
    EXPECT_EQ(answers.back(), "closed");
}

}  // namespace
}  // namespace engine::standin::admob::testing
