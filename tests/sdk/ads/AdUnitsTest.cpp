/*
 * Tests the ad units below the ads manager without an engine: the full-screen unit, the wrapper
 * that loads it again by itself, the banner and the do-nothing units. A test scripts the bridge
 * through a shared Script or Record, calls the unit, then reads back what reached the bridge, the
 * observers and the log. Awaited work moves on when the fixture runs the scheduler, so a test that
 * completes a pending load or show calls Settle before it looks at the outcome.
 */
#include "AdsTestSupport.h"

#include "sdk/ads/AdExtensions.h"
#include "sdk/ads/BaseBannerAd.h"
#include "sdk/ads/BaseFullScreenAd.h"
#include "sdk/ads/NullBannerAd.h"
#include "sdk/ads/NullFullScreenAd.h"

#include "engine/async/ScopedTaskScheduler.h"
#include "engine/app/Screen.h"
#include "sdk/ServiceException.h"

#include <cmath>

namespace Ambrix::testing {
namespace {

/// Units on a scheduler of their own (no engine needed): Frame advances its clock.
class AdUnitsTest : public ::testing::Test {
protected:
    // Sets the clock before running what is due, so a delay that ends in this frame can resume in
    // it. With the default of 0 ms the frame runs waiting continuations and leaves the time alone.
    void Frame(double ms = 0) {
        m_scheduler.SetTime(m_scheduler.Time() + ms / 1000.0);
        m_scheduler.RunPending();
    }
    /// Enough frames for a chain of awaits to resume (each hop resumes in the next frame).
    void Settle() {
        for (int i = 0; i < 10; ++i) Frame();
    }
    /// Frames of 10 ms for `seconds`.
    void Run(double seconds) {
        // The 0.5 rounds to the nearest frame count: 0.29 * 100 is a little under 29 in a double,
        // and a bare cast would give 28 frames.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) Frame(10);
    }
    // Each unit owns its bridge, but the bridges share m_script, so a test can still script
    // answers and count calls after handing the bridge over.
    std::shared_ptr<BaseFullScreenAd> FullScreen() {
        return std::make_shared<BaseFullScreenAd>(*m_log.locator, std::make_unique<ScriptedFullScreenBridge>(m_script));
    }

    engine::ScopedTaskScheduler m_scheduler;
    LoggingLocator m_log;
    std::shared_ptr<ScriptedFullScreenBridge::Script> m_script = std::make_shared<ScriptedFullScreenBridge::Script>();
};

// ---- BaseFullScreenAd ----------------------------------------------------------------------------

TEST_F(AdUnitsTest, AUnitThatIsNotReadyNeverFailsAShow) {
    auto unit = FullScreen();
    // The refused calls return tasks that are already complete, so Result can be read without
    // running a frame. The zero counts further down show that the bridge was not asked.
    engine::Task<bool> early = unit->Load();
    ASSERT_TRUE(early.IsCompleted());
    EXPECT_FALSE(early.Result());
    EXPECT_EQ(unit->LoadAdCode(), AdResult::NotInitialized);
    EXPECT_EQ(m_script->loads, 0);

    engine::Task<ShowResult> notInitialized = unit->Show();
    EXPECT_EQ(notInitialized.Result(), (ShowResult{AdResult::NotInitialized, "No ads"}));
    unit->Initialize();
    engine::Task<ShowResult> notLoaded = unit->Show();
    EXPECT_EQ(notLoaded.Result(), (ShowResult{AdResult::NotLoaded, "No ads"}));
    EXPECT_EQ(m_script->shows, 0);
    EXPECT_EQ(m_log.log->lines.back(), "Show: result=NotLoaded message=No ads");
}

TEST_F(AdUnitsTest, LoadsTellTheObserversAndFailedOnesAreLogged) {
    auto unit = FullScreen();
    unit->Initialize();
    std::vector<std::string> seen;
    AdObserver observer;
    observer.OnLoaded = [&] { seen.push_back("loaded"); };
    observer.OnFailedToLoad = [&](const std::string& m) { seen.push_back("failed:" + m); };
    unit->AddObserver(observer);
    unit->AddObserver(AdObserver{});  // absent callbacks are skipped

    // Answers are used up in order: the first load fails with the message, the second succeeds.
    // Only the failure leaves a log line, while the observer hears of both.
    m_script->answers = {{false, "No fill."}, {true, ""}};
    m_script->loadCode = AdResult::NoFill;
    EXPECT_FALSE(unit->Load().Result());
    EXPECT_EQ(unit->LoadAdCode(), AdResult::NoFill);
    EXPECT_TRUE(unit->Load().Result());
    EXPECT_EQ(seen, (std::vector<std::string>{"failed:No fill.", "loaded"}));
    EXPECT_EQ(m_log.log->lines, std::vector<std::string>{"Load: message=No fill."});
}

TEST_F(AdUnitsTest, AShowIsTheBridgesAndIsLogged) {
    auto unit = FullScreen();
    unit->Initialize();
    // Marking the script as loaded gets Show past the NotLoaded answer without a load. The show
    // then stays open until the test completes pendingShow.
    m_script->loaded = true;
    engine::Task<ShowResult> show = unit->Show();
    EXPECT_FALSE(show.IsCompleted());
    m_script->pendingShow->SetResult(ShowResult{AdResult::Canceled, "Canceled"});
    Settle();
    EXPECT_EQ(show.Result(), (ShowResult{AdResult::Canceled, "Canceled"}));
    EXPECT_EQ(m_log.log->lines.back(), "Show: result=Canceled message=Canceled");
}

TEST_F(AdUnitsTest, UnitsTakeTheirLogManagerFromTheLocator) {
    // The constructor itself throws when the locator has no log manager, so a wrong set-up appears
    // when the unit is built and not at its first log line.
    ServiceLocator empty;
    EXPECT_THROW(BaseFullScreenAd(empty, std::make_unique<ScriptedFullScreenBridge>(m_script)), ServiceException);
}

// ---- the auto-load wrapper ---------------------------------------------------------------------------

TEST_F(AdUnitsTest, FailedLoadsBackOffTwoFourEightUpToSixtyFourSeconds) {
    auto unit = AdExtensions::AutoLoad(std::shared_ptr<IFullScreenAd>(FullScreen()));
    for (int i = 0; i < 9; ++i) m_script->answers.push_back({false, "No fill."});
    m_script->answers.push_back({true, ""});
    unit->Initialize();  // starts the loop
    // Nine failures and one success make ten loads, at about 0, 2, 6, 14, 30, 62, 126, 190, 254
    // and 318 seconds. The run lasts 319, which leaves room for the extra frames the retries need
    // to resume.
    Run(2 + 4 + 8 + 16 + 32 + 64 * 4 + 1);
    ASSERT_EQ(m_script->loads, 10);
    std::vector<double> waits;
    for (size_t i = 1; i < m_script->loadTimes.size(); ++i)
        waits.push_back(std::round(m_script->loadTimes[i] - m_script->loadTimes[i - 1]));
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64, 64}));
    EXPECT_TRUE(unit->IsLoaded());
    // Long enough for three more waits of 64 seconds, so a loop that was still alive would show up
    // in the count.
    Run(200);
    EXPECT_EQ(m_script->loads, 10) << "a successful load ends the loop";
}

TEST_F(AdUnitsTest, ALoadDuringARunningLoopJoinsIt) {
    auto wrapped = std::make_shared<AutoLoadFullScreenAd>(std::shared_ptr<IFullScreenAd>(FullScreen()));
    wrapped->Initialize();
    ASSERT_EQ(m_script->loads, 1);
    // No answer is scripted, so the first load is still pending and the loop still running here.
    // The second call must wait for that load; a load of its own would raise the count to 2.
    engine::Task<bool> joined = wrapped->Load();
    EXPECT_EQ(m_script->loads, 1);
    EXPECT_FALSE(joined.IsCompleted());
    m_script->pendingLoad->SetResult(AdLoadResult{true, ""});
    Settle();
    ASSERT_TRUE(joined.IsCompleted());
    EXPECT_TRUE(joined.Result());
    EXPECT_FALSE(wrapped->IsLoading());
    EXPECT_EQ(m_script->loads, 1);
}

TEST_F(AdUnitsTest, EveryShowOfAWrappedUnitStartsTheNextLoadEvenAFailedOne) {
    auto wrapped = AdExtensions::AutoLoad(std::shared_ptr<IFullScreenAd>(FullScreen()));
    m_script->answers = {{true, ""}};
    wrapped->Initialize();
    ASSERT_EQ(m_script->loads, 1);

    engine::Task<ShowResult> show = wrapped->Show();
    m_script->pendingShow->SetResult(ShowResult{AdResult::Completed, ""});
    Settle();
    EXPECT_EQ(show.Result().result, AdResult::Completed);
    EXPECT_EQ(m_script->loads, 2);
    // Ends the second loop. If it were still running, the load after the next show would join it
    // and the count would stay at 2.
    m_script->pendingLoad->SetResult(AdLoadResult{true, ""});
    Settle();

    m_script->showThrows = true;
    // The bridge's exception must reach the caller through the task, but only after the wrapper
    // has started the third load.
    engine::Task<ShowResult> broken = wrapped->Show();
    Settle();
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_THROW(broken.Result(), std::runtime_error);
    EXPECT_EQ(m_script->loads, 3);
}

TEST_F(AdUnitsTest, ObserversOfTheWrapperAreThoseOfTheUnit) {
    auto inner = FullScreen();
    auto wrapped = AdExtensions::AutoLoad(std::shared_ptr<IFullScreenAd>(inner));
    int loaded = 0;
    AdObserver o;
    o.OnLoaded = [&] { ++loaded; };
    std::int32_t id = wrapped->AddObserver(o);
    m_script->answers = {{true, ""}};
    wrapped->Initialize();
    EXPECT_EQ(loaded, 1);
    // The id came from the wrapper, and the inner unit recognises it, so the observer was
    // registered there.
    EXPECT_TRUE(inner->RemoveObserver(id));
}

// ---- banners ------------------------------------------------------------------------------------------

class BannerUnitTest : public AdUnitsTest {
protected:
    BannerUnitTest() : m_banner(*m_log.locator, std::make_unique<RecordingBannerBridge>(m_record)) {}
    // Plays the bridge reporting a finished load. State and size are set before the callback
    // because the unit may read them while handling it. Tests call Initialize first.
    void Load(engine::Vector2 size) {
        m_record->loaded = true;
        m_record->size = size;
        m_record->loadCallback(true, "");
    }
    // Must stay above m_banner: members are initialised in declaration order, and the banner's
    // bridge is built from this record.
    std::shared_ptr<RecordingBannerBridge::Record> m_record = std::make_shared<RecordingBannerBridge::Record>();
    BaseBannerAd m_banner;
};

TEST_F(BannerUnitTest, ShowRequestsAreCounted) {
    m_banner.Initialize();
    // The requests go 1, 2, then back to 1, so the banner is still visible after the first hide.
    // The second hide brings the count to 0. The leading false in the record comes from
    // Initialize.
    m_banner.SetIsVisible(true);
    m_banner.SetIsVisible(true);
    m_banner.SetIsVisible(false);
    EXPECT_TRUE(m_banner.IsVisible());
    EXPECT_EQ(m_record->visibility, (std::vector<bool>{false, true, true, true}));
    m_banner.SetIsVisible(false);
    EXPECT_FALSE(m_banner.IsVisible());
    EXPECT_FALSE(m_record->visibility.back());
}

TEST_F(BannerUnitTest, NothingIsPlacedBeforeItIsInitialisedLoadedAndVisible) {
    // Both settings are kept by the unit while the bridge hears nothing. They take effect later,
    // when the load places the banner once, at the top.
    m_banner.SetIsVisible(true);
    m_banner.SetRelativePosition(AdPosition::Top);
    EXPECT_TRUE(m_record->visibility.empty());
    m_banner.Initialize();
    EXPECT_TRUE(m_record->placements.empty()) << "not loaded yet";
    int loads = 0;
    AdObserver o;
    o.OnLoaded = [&] { ++loads; };
    m_banner.AddObserver(o);
    Load({320, 50});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(m_record->placements, std::vector<std::string>{"top"});
    EXPECT_TRUE(m_banner.Load().Result()) << "an initialised banner loads by itself";
}

TEST_F(BannerUnitTest, PixelPlacementUsesTheAnchorAndSwitchesBackToEdges) {
    engine::Screen::SetSize(1080, 1920);
    m_banner.Initialize();
    m_banner.SetIsVisible(true);
    Load({320, 50});
    m_banner.SetAnchor({0.5f, 0});
    // The bridge gets the top left corner, measured from the top of the screen. x is 100 - 0.5 *
    // 320 = -60; y is 1920 - 50 for the position - 50 for the banner's height = 1820.
    m_banner.SetPosition({100, 50});
    EXPECT_EQ(m_record->placements.back(), "-60,1820");
    m_banner.SetRelativePosition(AdPosition::Bottom);
    EXPECT_EQ(m_record->placements.back(), "bottom");
    size_t before = m_record->placements.size();
    m_banner.SetPosition({100, 50});  // unchanged: nothing happens, placement stays by edge
    EXPECT_EQ(m_record->placements.size(), before);
    m_banner.SetPosition({100, 60});
    EXPECT_EQ(m_record->placements.back(), "-60,1810");
    // The screen size is static state, so it is put back for the tests that run after this one.
    engine::Screen::Reset();
}

TEST(NullUnitTest, DoNothingUnitsKeepWhatTheyAreGiven) {
    // This test has no fixture, so it brings its own scheduler for the tasks of the units.
    engine::ScopedTaskScheduler scheduler;
    NullFullScreenAd full;
    EXPECT_EQ(full.LoadAdCode(), AdResult::Completed);
    EXPECT_EQ(full.ShowAdCode(), AdResult::Completed);
    EXPECT_EQ(full.Show().Result(), (ShowResult{AdResult::NotConfigured, "No ads"}));
    EXPECT_FALSE(full.Load().Result());
    NullBannerAd banner;
    banner.SetIsVisible(true);
    banner.SetPosition({3, 4});
    banner.SetRelativePosition(AdPosition::Bottom);
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_EQ(banner.Position(), (engine::Vector2{3, 4}));
    EXPECT_EQ(banner.RelativePosition(), AdPosition::Bottom);
    EXPECT_EQ(banner.Size(), (engine::Vector2{}));
    EXPECT_FALSE(banner.IsLoaded());
}

}  // namespace
}  // namespace Ambrix::testing
