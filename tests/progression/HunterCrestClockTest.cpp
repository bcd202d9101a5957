// The stage clock of the hunter crest component: its time base, its text over a stage, stopping,
// the time-out notice, restarts, the tutorial gate, its registry entry and hooks, and the HUD
// object its builder makes. Time runs in fixed 60 Hz frames on a bare engine.

#include "progression/HunterCrestAnimation.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/AppTestSupport.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fish/FishLinks.h"
#include "progression/StageClockSetup.h"
#include "progression/TutorialGate.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reef {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The fixture owns the engine, the player data and the configuration, and finds the clock through
// the registry. The services are registered as pointers to these members, so a test can change
// data or m_config later and the next StartCountDown sees it.
class HunterCrestClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ConfigurePaths(m_tmp / "data", std::string(REEFSHOT_BUILD_DIR) + "/assets");
        engine::PlayerPrefs::OpenInMemory();
        // Registry, game variables and links are shared by the whole process, so leftovers of an
        // earlier test are cleared first. The links must be reset before BuildStageClock, because
        // the component puts its start and stop hooks there when it wakes.
        ServiceManager::SetServices({});
        GameVariables::Reset();
        MainManager::Links() = {};
        reef::Links() = FishLinks::Defaults();
        engine::TweenManager::Install(m_engine);

        m_config = std::make_unique<FirebaseRemoteConfigManager>();
        // Tutorial switched on but finished is the plain case, in which a start gives the full 180
        // s.
        m_config->configFish.IsTutorialEnabled = 1;
        data.tutorial_state = kTutorialDoneStep;
        ServiceManager::AddService<GameData>(&data);
        ServiceManager::AddService<FirebaseRemoteConfigManager>(m_config.get());

        hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
        BuildStageClock(&hud->transform());
        clock = ServiceManager::GetService<HunterCrestAnimation>();
        ASSERT_NE(clock, nullptr);
        Frame();
    }

    void TearDown() override {
        // hud is null when a test has already destroyed it. The frame that follows runs while the
        // services are still registered and the links still hold the clock's hooks.
        if (hud) engine::GameObject::Destroy(hud);
        Frame();
        // The time scale is global: left at 0 by one test, it would freeze the clock of the next.
        engine::Time::SetTimeScale(1);
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        ServiceManager::SetServices({});
        GameVariables::Reset();
        MainManager::Links() = {};
        reef::Links() = FishLinks::Defaults();
    }

    void Frame() { m_engine.Step(kFrame); }
    void Run(double seconds) { m_engine.Run(seconds, kFrame); }
    std::string Shown() const { return clock->CountDownText->text(); }

    // Members are destroyed in reverse order, so the engine goes before the configuration and the
    // player data that the registry pointed to.
    engine::test::TempFolder m_tmp;
    GameData data;
    std::unique_ptr<FirebaseRemoteConfigManager> m_config;
    engine::Engine m_engine;
    engine::GameObject* hud = nullptr;
    HunterCrestAnimation* clock = nullptr;
};

// Hours are not shown: 3665 s is 61 min 5 s, and the minutes wrap at 60 to give 01:05. A negative
// time reads 00:00.
TEST(HunterCrestClockFormat, MinutesAndSecondsInTwoDigitsEach) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c : {Case{180, "03:00"}, Case{179, "02:59"}, Case{61, "01:01"}, Case{59, "00:59"}, Case{0, "00:00"},
                          Case{-5, "00:00"}, Case{3600 + 65, "01:05"}}) {
        EXPECT_EQ(HunterCrestAnimation::FormatClock(c.seconds), c.text) << c.seconds << " s";
    }
}

// ---- counting ----------------------------------------------------------------------------------

TEST_F(HunterCrestClockTest, ShowsTheSecondsLeftAsTheStageRuns) {
    // The first tick comes 0.01 s after the start, then one a second; halfway points between
    // ticks keep the table clear of frame rounding.
    struct Moment {
        double at;
        const char* text;
    };
    // Half a second past second n the clock has ticked n + 1 times: 59.5 s gives 60 ticks and 180
    // - 60 = 120 s, or 02:00. The row at 240 s shows that the count stays at zero once it gets
    // there.
    clock->StartCountDown();
    double now = 0;
    for (const Moment& m : {Moment{0.005, "03:00"}, Moment{0.5, "02:59"}, Moment{1.5, "02:58"}, Moment{59.5, "02:00"},
                            Moment{60.5, "01:59"}, Moment{120.5, "00:59"}, Moment{178.5, "00:01"}, Moment{179.5, "00:00"},
                            Moment{240, "00:00"}}) {
        Run(m.at - now);
        now = m.at;
        EXPECT_EQ(Shown(), m.text) << "at " << m.at << " s";
    }
    EXPECT_EQ(clock->timer, 0);
}

TEST_F(HunterCrestClockTest, CountsOnGameTimeSoAPausedGameHoldsTheClock) {
    clock->StartCountDown();
    Run(10.5);
    ASSERT_EQ(Shown(), "02:49");

    engine::Time::SetTimeScale(0);
    Run(30);
    EXPECT_EQ(Shown(), "02:49") << "a paused game stops the clock";

    engine::Time::SetTimeScale(0.5f);
    // Four seconds of frames add two of game time, from 10.5 to 12.5: thirteen ticks, 167 s left.
    Run(4);
    EXPECT_EQ(Shown(), "02:47") << "at half speed four real seconds are two of the stage";

    engine::Time::SetTimeScale(1);
    Run(1);
    EXPECT_EQ(Shown(), "02:46");
}

// Stopping resets the clock rather than freezing it: 02:39 goes back to 03:00 and the timer to 180
// at once, with no frame in between. The five seconds run afterwards would reveal a tick that was
// still scheduled.
TEST_F(HunterCrestClockTest, StopShowsAFullStageAndEndsTheTick) {
    clock->StartCountDown();
    Run(20.5);
    ASSERT_EQ(Shown(), "02:39");

    clock->StopCountDown();
    EXPECT_EQ(Shown(), "03:00");
    EXPECT_EQ(clock->timer, 180);
    EXPECT_FALSE(clock->IsCounting());
    Run(5);
    EXPECT_EQ(Shown(), "03:00");
}

// There is no tick to cancel here, yet the text and IsCounting must come out as after any other
// stop.
TEST_F(HunterCrestClockTest, StopBeforeAnyStartIsSafe) {
    clock->StopCountDown();
    EXPECT_EQ(Shown(), "03:00");
    EXPECT_FALSE(clock->IsCounting());
}

TEST_F(HunterCrestClockTest, ARestartBeginsAFreshStage) {
    clock->StartCountDown();
    Run(42.5);
    clock->StopCountDown();
    clock->StartCountDown();
    // The first stage had come down to 02:17, so 02:59 can only be the first tick of a new one.
    Run(0.5);
    EXPECT_EQ(Shown(), "02:59");
}

TEST_F(HunterCrestClockTest, StartingARunningClockRestartsItWithOneTick) {
    clock->StartCountDown();
    Run(5.5);
    // No stop comes between the two starts. Had the old count gone on, 16 s in all would show
    // 02:44; had the old tick stayed beside the new one, the time would fall at nearly double
    // speed. A new stage with one tick gives 180 - 11 = 169 s.
    clock->StartCountDown();
    Run(10.5);
    EXPECT_EQ(Shown(), "02:49") << "one second per second after a second start, from a full stage";
}

TEST_F(HunterCrestClockTest, TimeUpIsToldOnceAtZeroAndAgainAfterARestart) {
    int told = 0;
    std::string shownWhenTold;
    clock->onTimeUp = [&] {
        ++told;
        // Reading the text inside the callback checks the order: 00:00 must be on display before
        // the notice goes out.
        shownWhenTold = Shown();
    };
    data.tutorial_state = HunterCrestAnimation::kTutorialWaveStep;  // a 30-s stage keeps this short

    clock->StartCountDown();
    // The 30th tick comes about 29 s after the start, so at 28.5 s one second is left and at 29.5
    // s none.
    Run(28.5);
    EXPECT_EQ(told, 0);
    Run(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shownWhenTold, "00:00");
    Run(20);
    EXPECT_EQ(told, 1) << "the clock stays at 00:00 without telling again";

    clock->StopCountDown();
    clock->StartCountDown();
    Run(29.5);
    EXPECT_EQ(told, 2);
}

TEST_F(HunterCrestClockTest, StoppingBeforeZeroNeverTellsTimeUp) {
    int told = 0;
    clock->onTimeUp = [&] { ++told; };
    clock->StartCountDown();
    Run(100);
    clock->StopCountDown();
    // This brings the total to 300 s, well past the point where a clock that was not stopped would
    // have told.
    Run(200);
    EXPECT_EQ(told, 0);
}

// ---- the tutorial gate -------------------------------------------------------------------------

TEST_F(HunterCrestClockTest, StageLengthFollowsTheTutorialStep) {
    struct Case {
        const char* what;
        int tutorialState;
        bool done;
        int tutorialEnabled;
        const char* afterFirstTick;  // the clock as laid out ("03:00") when StartCountDown waits
        bool counting;
    };
    // While the tutorial is on and not done, its step decides: below 8 the start waits, at 8 the
    // stage lasts 30 s, above 8 the usual 180 s. Two rows show what outranks the step: the done
    // flag at step 0 and the switch turned off at step 8 both give a full stage.
    for (const Case& c : {
             Case{"tutorial idle", 0, false, 1, "03:00", false},
             Case{"tutorial before its wave", 7, false, 1, "03:00", false},
             Case{"the tutorial wave", 8, false, 1, "00:29", true},
             Case{"just after the tutorial wave", 9, false, 1, "02:59", true},
             Case{"tutorial finished", 13, false, 1, "02:59", true},
             Case{"returning player, marked done at step 0", 0, true, 1, "02:59", true},
             Case{"tutorial switched off", 8, false, 0, "02:59", true},
         }) {
        SCOPED_TRACE(c.what);
        // Needed between cases, because a start at an early step leaves a running clock as it is.
        // The stop also brings back the 03:00 that the waiting rows expect.
        clock->StopCountDown();
        data.tutorial_state = c.tutorialState;
        data.isDoneTutorial = c.done;
        m_config->configFish.IsTutorialEnabled = c.tutorialEnabled;

        clock->StartCountDown();
        Run(0.5);
        EXPECT_EQ(Shown(), c.afterFirstTick);
        EXPECT_EQ(clock->IsCounting(), c.counting);
    }
}

// The refused start changes nothing: twelve ticks in 11.5 s leave 168 s. A restart would show
// 02:59 here, and a stop 03:00.
TEST_F(HunterCrestClockTest, AStartDuringTheEarlyTutorialLeavesARunningClockAlone) {
    clock->StartCountDown();
    Run(10.5);
    data.tutorial_state = 3;
    data.isDoneTutorial = false;
    clock->StartCountDown();
    Run(1);
    EXPECT_EQ(Shown(), "02:48");
}

// ---- the clock background ----------------------------------------------------------------------

TEST_F(HunterCrestClockTest, TheBackgroundDropsOnGameTime) {
    engine::Transform& background = clock->CountDownBackground->transform();
    const float start = background.localPosition().y;

    // The scale goes to 0 before the move, so the drop begins with no game time to run on. Once
    // the scale is 1 the same move finishes within 0.2 s, without a second call.
    engine::Time::SetTimeScale(0);
    clock->MoveCountDownBackground();
    Run(1);
    EXPECT_FLOAT_EQ(background.localPosition().y, start) << "paused: the drop waits";

    engine::Time::SetTimeScale(1);
    Run(0.2);
    EXPECT_NEAR(background.localPosition().y, start - HunterCrestAnimation::kClockDrop, 1e-3);
}

// ---- the sequence's end ------------------------------------------------------------------------

TEST_F(HunterCrestClockTest, TheCrestSequenceEndsWithTheClockRunning) {
    // Nothing else of the scene is present: the sequence must still end (at 2 s) and the stage begin.
    clock->DoAnimation();
    Run(1.9);
    EXPECT_FALSE(clock->IsCounting());
    // This reaches 2.5 s, half a second into the stage that began at 2 s, so one tick has passed.
    Run(0.6);
    EXPECT_EQ(Shown(), "02:59");
    EXPECT_TRUE(clock->IsCounting());
}

// ---- registry and hooks ------------------------------------------------------------------------

TEST_F(HunterCrestClockTest, EntersTheRegistryOnWakeAndLeavesOnDestroy) {
    EXPECT_EQ(ServiceManager::GetService<HunterCrestAnimation>(), clock);
    // The clock's object is a child of hud and goes with it. Clearing the pointer keeps TearDown
    // from destroying hud a second time.
    engine::GameObject::Destroy(hud);
    hud = nullptr;
    Frame();
    EXPECT_FALSE(ServiceManager::ServiceAvailable<HunterCrestAnimation>());
    // The hooks it filled now find nothing and do nothing.
    reef::Links().startCountDown();
    reef::Links().stopCountDown();
}

TEST_F(HunterCrestClockTest, TheFishPoolAndTheControllerReachTheClockThroughTheirHooks) {
    // An unfilled hook ends the test here instead of being called below.
    ASSERT_TRUE(reef::Links().startCountDown);
    ASSERT_TRUE(reef::Links().stopCountDown);

    reef::Links().startCountDown();
    Run(3.5);
    EXPECT_EQ(Shown(), "02:56");

    reef::Links().stopCountDown();
    EXPECT_EQ(Shown(), "03:00");
    EXPECT_FALSE(clock->IsCounting());

    reef::Links().startCountDown();
    Run(1.5);
    EXPECT_EQ(Shown(), "02:58");
}

// ---- the builder -------------------------------------------------------------------------------

TEST_F(HunterCrestClockTest, BuilderMakesAnOutlinedClockShowingAFullStage) {
    engine::Text* text = clock->CountDownText.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "03:00");
    EXPECT_GT(text->outlineWidth(), 0);
    EXPECT_EQ(text->gameObject().name(), kStageClockTextObject);

    engine::GameObject* background = clock->CountDownBackground.Get();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->name(), kStageClockObject);
    // MoveCountDownBackground is given no text to move; the parent link is what carries the digits
    // down with the background.
    EXPECT_EQ(&text->transform().parent()->gameObject(), background) << "the text moves with its background";
    EXPECT_NE(background->GetComponentInChildren<engine::Image>(), nullptr) << "the clock icon";
    EXPECT_EQ(&clock->gameObject().transform().parent()->gameObject(), hud);
}

}  // namespace
}  // namespace reef
