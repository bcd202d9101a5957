// The menu's two gifts on the fake wall clock: the timed gift's chain and its count-down across
// restarts and clock changes, the online gift's counting, thresholds, claims and daily reset, and
// the menu's choice of which popup a visit shows.

#include "GameSceneFixture.h"

#include "data/DataFieldId.h"
#include "data/DateTime.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/GiftManager.h"
#include "rewards/OnlineGiftManager.h"
#include "rewards/RedDotChannel.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuScene.h"
#include "shell/MenuManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using engine::GameObject;
using reef::DataFieldId;
using reef::DateTime;
using reef::GameData;
using reef::GiftManager;
using reef::MenuManager;
using reef::OnlineGiftManager;
using reef::ServiceManager;
using reef::ToKey;

// Drives the real menu and game scenes frame by frame against a temporary preference store and a
// wall clock that moves when a test moves it. A test seeds the store, starts a scene, calls the
// gift managers' handlers directly in place of advertisements, and reads the result from the
// managers, the saved record and the red dots. Seeding must come before the start, because the
// scene loads its state from that store. A restart quits first and then clears process-wide state,
// while the store and the clock carry over, so time away is simulated by moving the clock between
// Restart and the next StartMenu.
class MenuGiftsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        scenes::RegisterMenuScene();
        // Noon lies well past the daily 06:00 reset, so tests that leave the clock alone do not
        // cross a day boundary by accident.
        m_clock.SetLocal(2026, 3, 10, 12, 0, 0);
    }
    // The red dots, settings and reachability are static, so they would leak from one simulated
    // process into the next unless they are put back here. The preference file is left alone,
    // which is what lets a restart find the earlier session's data.
    void NewProcess() override {
        GameSceneFixture::NewProcess();
        reef::RedDotChannel::Gift().Reset();
        reef::RedDotChannel::Online().Reset();
        engine::Settings::Reset();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    /// Writes values into the store the next start reads (a returning player by default).
    void Seed(const std::function<void()>& write, int played = 1) {
        std::filesystem::create_directories(m_dir);
        engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GamePlayedCount), played);
        engine::PlayerPrefs::SetString(ToKey(DataFieldId::RatedApp), "True");
        // Runs after the two defaults, so a test can overwrite them. The callback may be empty.
        if (write) write();
        // The store is closed before the host starts, so the values are written out and the host
        // can open the same file itself.
        engine::PlayerPrefs::Close();
    }
    // Writes to the currently open store, so it belongs inside the callback given to Seed. The
    // date is kept as text.
    static void SetDate(DataFieldId id, DateTime value) { engine::PlayerPrefs::SetString(ToKey(id), value.ToString()); }

    /// Starts the menu and runs until both gifts have started.
    MenuManager& StartMenu() {
        engine::HostOptions o = Options();
        o.scene = scenes::kMenuScene;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scenes::kMenuScene);
        // Services appear some frames after the start, so this polls for up to 600 frames, about
        // ten seconds at 60 frames a second, instead of assuming a fixed delay.
        for (int i = 0; i < 600 && !(Menu() && Online() && Online()->IsRunning()); ++i) m_host->StepFrame();
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // appear in a function that returns a reference.
        EXPECT_NE(Menu(), nullptr);
        EXPECT_TRUE(Online() && Online()->IsRunning());
        Run(0.1);  // the first connectivity check
        return *Menu();
    }
    /// Quits as the program does and starts a fresh process on the same store.
    void Restart() {
        // Quitting comes first so that whatever the scene saves on exit reaches the store before
        // the process state is cleared.
        Quit();
        NewProcess();
    }
    // Steps frames of a sixtieth of a second and leaves the wall clock where it is. Game-time
    // delays and fades progress, but a count-down tied to the wall clock does not move.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) m_host->StepFrame();
    }
    /// Runs `seconds` while the wall clock moves with the frames.
    void RunWithClock(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            // The clock moves before the second's frames run, so a check made once a second during
            // those frames already sees the new time.
            m_clock.Advance(std::chrono::seconds(1));
            Run(1);
        }
    }

    // Returns null until the menu is both registered and started, so StartMenu can poll it during
    // loading.
    static MenuManager* Menu() {
        if (!ServiceManager::ServiceAvailable<MenuManager>()) return nullptr;
        MenuManager* m = ServiceManager::GetService<MenuManager>();
        return m && m->IsStarted() ? m : nullptr;
    }
    static GiftManager& Gift() { return *ServiceManager::GetService<GiftManager>(); }
    static OnlineGiftManager* Online() {
        return ServiceManager::ServiceAvailable<OnlineGiftManager>() ? ServiceManager::GetService<OnlineGiftManager>()
                                                                     : nullptr;
    }
    static GameData& Record() { return *ServiceManager::GetService<GameData>(); }
    static std::string TimerText() { return Gift().TimerText->text(); }
    /// Takes the small gift once its button can be pressed (the shipped table delays it).
    void TakeSmallGift() {
        // The delay is 3 s and the fade 2 s, so 5.2 s leaves a small margin. Both run from the
        // opening of the dialog, so the caller must open it first. A failed ASSERT leaves this
        // helper only, and the calling test goes on.
        Run(5.2);
        ASSERT_TRUE(Gift().SmallGiftButton->IsInteractable());
        Gift().SmallGiftButton->Click();
    }

    // Belongs to the fixture and not to a host, so its time carries on across a simulated restart.
    engine::FakeWallClock m_clock;
};

// ---- the timed gift ----------------------------------------------------------------------------

TEST_F(MenuGiftsTest, TheChainPays200To350ThenCountsDownFifteenMinutes) {
    MenuManager& menu = StartMenu();  // a fresh player: no popup, the dialog opens from its button
    menu.OnGiftPanelClick();
    ASSERT_TRUE(Gift().IsDialogOpen());
    int gold = Record().GetCurrentGold();
    // Each payment is measured against the total before it, so the expected values are the single
    // gifts and not running sums. The count-down must still be off before each one, which proves
    // that only the fourth payment ends the chain.
    for (const int expected : {200, 250, 300, 350}) {
        SCOPED_TRACE(expected);
        EXPECT_FALSE(Gift().IsCountingDown());
        Gift().OnRewardSuccess();
        EXPECT_EQ(Record().GetCurrentGold() - gold, expected);
        gold = Record().GetCurrentGold();
    }
    EXPECT_TRUE(Gift().IsCountingDown());
    EXPECT_EQ(TimerText(), "15:00");
    EXPECT_EQ(Record().GetGiftTimeLeft(), 900);
    // Ending the chain puts the index back to the first gift, while the count keeps the four gifts
    // taken.
    EXPECT_EQ(Record().GetGiftIndex(), 0);
    EXPECT_EQ(Record().GetGiftCount(), 4);
    EXPECT_FALSE(reef::RedDotChannel::Gift().Value());
    EXPECT_FALSE(Gift().ClaimButton->IsInteractable());
}

// Follows one count-down through two restarts and three clock jumps. Elapsed time is subtracted
// when it is positive and ignored when it is negative, so 900 s less ten minutes gives 300 s, and
// a later jump back leaves 300 s.
TEST_F(MenuGiftsTest, TheCountDownRunsOnWhileClosedAndAClockMovedBackNeverLengthensIt) {
    MenuManager& menu = StartMenu();
    menu.OnGiftPanelClick();
    TakeSmallGift();  // the small gift starts the count-down at once
    ASSERT_TRUE(Gift().IsCountingDown());
    Restart();

    // Ten minutes away leave five.
    m_clock.Advance(std::chrono::minutes(10));
    StartMenu();
    EXPECT_EQ(Gift().CheckGiftTime(), 300);
    // This exit saves the 300 s together with the present time, which becomes the reference for
    // the next start.
    Restart();

    // The clock goes back an hour: nothing is added.
    m_clock.Advance(std::chrono::hours(-1));
    // The clock now reads an hour before the saved time. An unguarded subtraction would give 300 +
    // 3600 s.
    MenuManager& again = StartMenu();
    EXPECT_EQ(Gift().CheckGiftTime(), 300);
    EXPECT_FALSE(again.IsDoneCoolDownGift());
    again.OnGiftPanelClick();
    EXPECT_EQ(TimerText(), "05:00");
    RunWithClock(3);
    EXPECT_EQ(TimerText(), "04:57") << "the timer follows the wall clock";
    m_clock.Advance(std::chrono::hours(-2));
    // A little over one second of frames guarantees at least one tick of the timer after the jump.
    Run(1.1);
    EXPECT_EQ(TimerText(), "04:57") << "moving the clock back adds no time";

    // It ends on the wall clock and the chain opens again.
    m_clock.Advance(std::chrono::seconds(297));
    Run(1.1);
    EXPECT_FALSE(Gift().IsCountingDown());
    EXPECT_TRUE(Gift().ClaimButton->IsInteractable());
    EXPECT_TRUE(reef::RedDotChannel::Gift().Value());
}

TEST_F(MenuGiftsTest, TimeInTheBackgroundCountsWhenTheAppResumes) {
    MenuManager& menu = StartMenu();
    menu.OnGiftPanelClick();
    TakeSmallGift();
    engine::Engine::Current().BroadcastApplicationPause(true);
    m_clock.Advance(std::chrono::seconds(100));
    // No frame runs between the pause and the resume, so the result must come from the resume
    // handling itself: 900 - 100 = 800 s, shown as 13:20.
    engine::Engine::Current().BroadcastApplicationPause(false);
    EXPECT_EQ(Gift().timeLeft, 800);
    EXPECT_EQ(TimerText(), "13:20");
}

TEST_F(MenuGiftsTest, APendingCountDownSurvivesAVisitThatNeverOpensTheDialog) {
    Seed([] {
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftTimeLeft), 600);
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftCount), 2);
        SetDate(DataFieldId::GiftSavedTime, DateTime::Now());
    });
    StartMenu();
    // The first visit shows no dialog and the clock stands still, so quitting has to leave the
    // full 600 s with a usable saved time. One minute away then gives 540 s; losing either value
    // would give another result.
    Restart();
    m_clock.Advance(std::chrono::seconds(60));
    StartMenu();
    EXPECT_EQ(Gift().CheckGiftTime(), 540);
}

TEST_F(MenuGiftsTest, StoredCountDownsAreReadSafely) {
    struct Case {
        const char* name;
        int timeLeft;
        std::optional<DateTime> savedAt;  // nullopt: the minimum date ("never")
        int expected;
    };
    // The clock is not moved in this test, so a save stamped with this value has zero elapsed time
    // at each start and the expected figure shows only how the stored number is corrected.
    const DateTime now = DateTime::Now();
    const Case cases[] = {
        {"saved never: nothing to wait for", 600, std::nullopt, 0},
        {"beyond the count-down's length", 9000, now, 900},
        {"negative counts as available", -30, now, 0},
        {"saved in the future: the clock was moved back", 300, now.AddSeconds(3600), 300},
    };
    // Each case gets its own store. The host quits before the directory is removed, since it still
    // uses the file until then, and Seed creates the directory again for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed([&c] {
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftTimeLeft), c.timeLeft);
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftCount), 1);
            SetDate(DataFieldId::GiftSavedTime, c.savedAt.value_or(DateTime::MinValue()));
        });
        StartMenu();
        EXPECT_EQ(Gift().CheckGiftTime(), c.expected);
        Quit();
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

// The small gift is tied to the first place in the chain: it can be pressed after its delay, pays
// once, starts the count-down, and is hidden once an advertisement gift has moved the chain on.
TEST_F(MenuGiftsTest, TheSmallGiftIsOfferedBeforeTheFirstAdGiftAfterItsDelay) {
    MenuManager& menu = StartMenu();
    menu.OnGiftPanelClick();
    engine::Button& small = *Gift().SmallGiftButton;
    EXPECT_TRUE(small.gameObject().activeSelf());
    // One second is still inside the 3 s delay; the 4.2 s below bring the total to 5.2 s, past the
    // fade as well.
    Run(1);
    EXPECT_FALSE(small.IsInteractable()) << "the shipped table delays it by 3 s, then a 2 s fade";
    Run(4.2);
    EXPECT_TRUE(small.IsInteractable());
    const int gold = Record().GetCurrentGold();
    small.Click();
    small.Click();  // a second press pays nothing
    EXPECT_EQ(Record().GetCurrentGold() - gold, 20);
    EXPECT_TRUE(Gift().IsCountingDown());

    // Mid-chain the small gift is gone.
    m_clock.Advance(std::chrono::minutes(16));
    Run(1.1);
    Gift().OnRewardSuccess();
    EXPECT_FALSE(small.gameObject().activeSelf());
}

TEST_F(MenuGiftsTest, AFailedAdEndsAChainOnlyInMidChain) {
    MenuManager& menu = StartMenu();
    menu.OnGiftPanelClick();
    engine::Time::SetTimeScale(0);  // the ad policy leaves the clock stopped
    // The index is still 0 here, so the failure only restarts the game clock. After one success
    // the index is 1, and the same call ends the chain with the full 900 s and the index back at
    // 0.
    Gift().OnRewardFailed();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Gift().IsCountingDown()) << "on the first gift nothing changes";
    Gift().OnRewardSuccess();
    Gift().OnRewardFailed();
    EXPECT_TRUE(Gift().IsCountingDown());
    EXPECT_EQ(Gift().gift_index, 0);
    EXPECT_EQ(Record().GetGiftTimeLeft(), 900);
}

TEST_F(MenuGiftsTest, LeavingMidChainTurnsTheRestIntoTheCountDown) {
    MenuManager& menu = StartMenu();
    menu.OnGiftPanelClick();
    Gift().OnRewardSuccess();
    // The exit happens with index 1 and no count-down running. The next start turns that
    // unfinished chain into a full 900 s wait, so quitting cannot be used to keep the remaining
    // gifts open.
    Restart();
    StartMenu();
    EXPECT_EQ(Gift().CheckGiftTime(), 900);
    EXPECT_EQ(Record().GetGiftIndex(), 1) << "the stored index restarts at 0 when the dialog opens";
}

// ---- the online gift ---------------------------------------------------------------------------

TEST_F(MenuGiftsTest, OnlineTimeCountsToEachThresholdHoldsThereAndPaysOnClaim) {
    StartMenu();
    OnlineGiftManager& online = *Online();
    // Ten seconds from 295 would reach 305 if nothing stopped the count, so a reading of 300
    // proves the hold.
    online.currentTimer = 295;
    Run(10);
    EXPECT_EQ(online.currentTimer, 300) << "the count holds at the first threshold";
    EXPECT_TRUE(online.isWaitGift);
    EXPECT_EQ(online.currentIndex, 1);
    EXPECT_TRUE(reef::RedDotChannel::Online().Value());

    const int gold = Record().GetCurrentGold();
    online.OnClickMiniClaim();
    online.OnClickMiniClaim();  // claimed already: nothing more
    EXPECT_EQ(Record().GetCurrentGold() - gold, 200);
    EXPECT_FALSE(online.isWaitGift);
    EXPECT_FALSE(reef::RedDotChannel::Online().Value());
    Run(5);
    // Five seconds should give 305; the bound is one lower to allow for where the frames fall
    // within a second.
    EXPECT_GE(online.currentTimer, 304) << "counting goes on towards 600";

    online.currentTimer = 600;
    // Evaluates the threshold at once, so the test can jump to 600 without running the frames
    // between.
    online.CheckReward();
    const int shells = Record().GetCurrentShell();
    online.OnSuccessWatchVideo();
    // The plain gift is 20 shells, so the advertisement path pays 40.
    EXPECT_EQ(Record().GetCurrentShell() - shells, 40) << "an advertisement doubles the gift";

    online.currentTimer = 1200;
    online.CheckReward();
    const int bombs = Record().GetCurrentBomb();
    online.OnClickMiniClaim();
    EXPECT_EQ(Record().GetCurrentBomb() - bombs, 3);
    EXPECT_TRUE(online.AllClaimedGroup->activeSelf());
    EXPECT_EQ(Record().GetOnlineClaimedTimes(), (std::vector<int>{1, 1, 1})) << "stored as soon as paid";
}

TEST_F(MenuGiftsTest, NothingCountsOrPaysWhileOfflineAndCountingResumesWithinAPoll) {
    StartMenu();
    OnlineGiftManager& online = *Online();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Connectivity is polled, so a change is noticed only after a full period; the extra tenth
    // makes sure that one poll has happened.
    Run(OnlineGiftManager::kPollPeriod + 0.1);
    EXPECT_FALSE(online.isOnline);
    EXPECT_TRUE(online.OfflineText->activeSelf());
    EXPECT_FALSE(online.CountDownGroup->activeSelf());
    const int counted = online.currentTimer;
    Run(10);
    EXPECT_EQ(online.currentTimer, counted);
    // Sets up a gift that would otherwise be claimable, so that the refusal below can only come
    // from being offline.
    online.currentTimer = 300;
    online.isWaitGift = true;
    online.currentIndex = 1;
    const int gold = Record().GetCurrentGold();
    online.OnClickMiniClaim();
    EXPECT_EQ(Record().GetCurrentGold(), gold) << "offline nothing can be claimed";

    // Clears the made-up waiting gift, because a waiting gift would hold the count and hide
    // whether counting resumes.
    online.isWaitGift = false;
    online.currentTimer = 10;
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // One poll to notice the connection, then about two seconds for the count to rise above 10.
    Run(OnlineGiftManager::kPollPeriod + 2);
    EXPECT_TRUE(online.isOnline);
    EXPECT_FALSE(online.OfflineText->activeSelf());
    EXPECT_TRUE(online.CountDownGroup->activeSelf());
    EXPECT_GT(online.currentTimer, 10);
}

// A reset is due when a 06:00 boundary lies after the last date and at or before the start. From
// 23:00 on the 9th the next boundary is 06:00 on the 10th, so a start at 05:00 keeps the day and
// one at 07:00 resets it. A start at exactly 06:00 counts as past the boundary, and a start before
// the last date resets nothing.
TEST_F(MenuGiftsTest, TheDayResetsAtItsHourOnTheCalendarNotOnTheDayOfTheMonth) {
    struct Case {
        const char* name;
        DateTime last;
        DateTime start;
        bool resets;
    };
    // FromParts returns an optional; the parts used here are valid dates, so it can be
    // dereferenced directly.
    auto at = [](int y, int mo, int d, int h, int mi = 0) { return *DateTime::FromParts(y, mo, d, h, mi, 0); };
    const Case cases[] = {
        {"yesterday 23:00, today 05:00", at(2026, 3, 9, 23), at(2026, 3, 10, 5), false},
        {"yesterday 23:00, today 07:00", at(2026, 3, 9, 23), at(2026, 3, 10, 7), true},
        {"the 31st to the 1st after the hour", at(2026, 1, 31, 20), at(2026, 2, 1, 8), true},
        {"the 31st to the 1st before the hour", at(2026, 1, 31, 20), at(2026, 2, 1, 5, 59), false},
        {"the same day a month later", at(2026, 1, 15, 10), at(2026, 2, 15, 10), true},
        {"same day, before and after the hour", at(2026, 3, 10, 5), at(2026, 3, 10, 6), true},
        {"same day after the hour", at(2026, 3, 10, 7), at(2026, 3, 10, 22), false},
        {"the clock moved back", at(2026, 3, 12, 9), at(2026, 3, 10, 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed([&c] {
            SetDate(DataFieldId::LastOnlineDate, c.last);
            // 700 lies between the second and third thresholds, and the first two gifts are marked
            // as claimed, so no gift is waiting and a kept day is clearly told from a reset one.
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::OnlineGiftTime), 700);
            reef::GameData::ConvertIntArrayToString(ToKey(DataFieldId::OnlineGiftClaimTimes), {1, 1, 0});
        });
        m_clock.SetLocal(c.start.Year(), c.start.Month(), c.start.Day(), c.start.Hour(), c.start.Minute(), 0);
        StartMenu();
        OnlineGiftManager& online = *Online();
        // Claims and time must change together: both are cleared when the day resets and both are
        // kept otherwise.
        EXPECT_EQ(online.isClaimed[0] == 0, c.resets);
        EXPECT_EQ(online.currentTimer == 0, c.resets);
        Quit();
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

TEST_F(MenuGiftsTest, TheDayResetsWhileTheGameRunsWhenItsBoundaryPasses) {
    m_clock.SetLocal(2026, 3, 10, 5, 59, 50);
    Seed([] {
        reef::GameData::ConvertIntArrayToString(ToKey(DataFieldId::OnlineGiftClaimTimes), {1, 0, 0});
        // The last date is 05:59:40, on the same side of the boundary as the start at 05:59:50, so
        // loading keeps the claim and any reset must happen during play.
        SetDate(DataFieldId::LastOnlineDate, DateTime::Now().AddSeconds(-10));
    });
    StartMenu();
    OnlineGiftManager& online = *Online();
    ASSERT_EQ(online.isClaimed[0], 1);
    EXPECT_LE(online.SecondsToNextReset(), 10);
    // Frames may skip the exact second; the stored boundary still catches it.
    m_clock.Advance(std::chrono::seconds(25));
    Run(1.1);
    EXPECT_EQ(online.isClaimed[0], 0);
    EXPECT_EQ(online.NextReset(), *DateTime::FromParts(2026, 3, 11, 6, 0, 0));
}

TEST_F(MenuGiftsTest, MovingTheClockBackAndForwardAgainNeverResetsTheDay) {
    m_clock.SetLocal(2026, 3, 10, 9, 0, 0);
    Seed([] {
        reef::GameData::ConvertIntArrayToString(ToKey(DataFieldId::OnlineGiftClaimTimes), {1, 1, 1});
        SetDate(DataFieldId::LastOnlineDate, DateTime::Now());
    });
    StartMenu();
    OnlineGiftManager& online = *Online();
    ASSERT_EQ(online.isClaimed, (std::array<int, 3>{1, 1, 1}));
    // Back two days while the game runs, then forward to the true time: no boundary was crossed.
    m_clock.Advance(std::chrono::hours(-48));
    Run(1.1);
    m_clock.Advance(std::chrono::hours(48));
    Run(1.1);
    EXPECT_EQ(online.isClaimed, (std::array<int, 3>{1, 1, 1}));
    // The same across a restart: leaving while the clock is back stamps no earlier date.
    m_clock.Advance(std::chrono::hours(-48));
    // Quits while the clock is two days back. Saving that earlier date would make the next start
    // on the 10th look like a new day.
    Quit();
    NewProcess();
    m_clock.Advance(std::chrono::hours(48));
    StartMenu();
    EXPECT_EQ(Online()->isClaimed, (std::array<int, 3>{1, 1, 1}));
}

TEST_F(MenuGiftsTest, StoredAndConfiguredValuesOutOfShapeAreReadSafely) {
    // A claim array of one entry: the others are "not claimed".
    Seed([] {
        reef::GameData::ConvertIntArrayToString(ToKey(DataFieldId::OnlineGiftClaimTimes), {1});
        SetDate(DataFieldId::LastOnlineDate, DateTime::Now());
    });
    StartMenu();
    EXPECT_EQ(Online()->isClaimed, (std::array<int, 3>{1, 0, 0}));

    struct Hour {
        float configured;
        int used;
    };
    // The fraction is cut off, so 23.5 becomes 23. Hours from 0 up to but not including 24 are
    // accepted, with 0 a real midnight; anything outside falls back to 6.
    for (const Hour h : {Hour{6, 6}, Hour{0, 0}, Hour{23.5f, 23}, Hour{24, 6}, Hour{30, 6}, Hour{-1, 6}})
        EXPECT_EQ(OnlineGiftManager::ResetHourOf(h.configured), h.used) << h.configured;
}

TEST_F(MenuGiftsTest, AFailedAdInTheMenuRestartsTheClockAndLeavesTheGiftToClaim) {
    StartMenu();
    OnlineGiftManager& online = *Online();
    online.currentTimer = 300;
    // Makes the first gift wait, so there is something to lose when the advertisement fails.
    online.CheckReward();
    online.OnClickClaimButton();
    // Stands for an advertisement that left game time stopped; the failure handler must start it
    // again, or the menu would stay frozen.
    engine::Time::SetTimeScale(0);
    online.OnFailWatchVideo();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(online.isWaitGift);
    EXPECT_TRUE(online.AwardPanel->activeSelf());
}

// ---- which popup a visit shows -----------------------------------------------------------------

TEST_F(MenuGiftsTest, TheOnlineGiftOpensByItselfOnlyWhenNoOtherPopupTookTheVisit) {
    struct Case {
        const char* name;
        bool giftCountingDown;
        bool tutorialDone;
        bool timedGift;
        bool online;
    };
    const Case cases[] = {
        {"the timed gift is ready: it takes the visit", false, true, true, false},
        {"the timed gift counts down: the online gift opens", true, true, false, true},
        {"the tutorial is not done: only the red dot", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed([&c] {
            // Without these values the timed gift has no wait stored and counts as ready. With 500
            // s saved now, it is still counting down when the menu opens.
            if (c.giftCountingDown) {
                engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftTimeLeft), 500);
                engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftCount), 1);
                SetDate(DataFieldId::GiftSavedTime, DateTime::Now());
            }
            engine::PlayerPrefs::SetString(ToKey(DataFieldId::IsDoneTutorial), c.tutorialDone ? "True" : "False");
            // 300 s is exactly the first online threshold, so a gift waits in each case and only
            // the choice of popup differs.
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::OnlineGiftTime), 300);
            SetDate(DataFieldId::LastOnlineDate, DateTime::Now());
        });
        MenuManager& menu = StartMenu();
        // Gives the menu time to make its choice, so that a popup expected to stay closed is not
        // checked too early.
        Run(0.5);
        EXPECT_EQ(menu.isGiftDialogShow, c.timedGift);
        EXPECT_EQ(Online()->IsDialogOpen(), c.online);
        EXPECT_TRUE(reef::RedDotChannel::Online().Value()) << "a waiting gift always lights its dot";
        Quit();
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

}  // namespace

namespace {

TEST_F(MenuGiftsTest, InTheGameSceneTheButtonShowsWhileAGiftWaitsAndTheDialogPauses) {
    Seed([] {
        // Three seconds short of the first threshold: the button is still hidden right after
        // loading, and six seconds of play are enough to reach 300 and show it.
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::OnlineGiftTime), 297);
        SetDate(DataFieldId::LastOnlineDate, DateTime::Now());
        engine::PlayerPrefs::SetString(ToKey(DataFieldId::IsDoneTutorial), "True");
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::Level), 3);
    });
    m_host = std::make_unique<engine::Host>(Options());
    m_host->Start(scenes::kMainGameScene);
    for (int i = 0; i < 600 && !(Controller() && Online() && Online()->IsRunning()); ++i) m_host->StepFrame();
    ASSERT_NE(Controller(), nullptr);
    OnlineGiftManager& online = *Online();
    EXPECT_FALSE(online.OnlineGiftButton->activeSelf());
    Run(6);
    ASSERT_TRUE(online.isWaitGift) << "game time counts in the game scene";
    EXPECT_TRUE(online.OnlineGiftButton->activeSelf());
    online.OnlineGiftButton->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(online.IsDialogOpen());
    // Opening the dialog in the game scene stops game time, so play does not go on behind it;
    // closing it has to bring the scale back to 1, which the last check confirms.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Read from the game's controller and not from the record, so a payment that reached only the
    // record would fail the check.
    const int gold = Controller()->GetCurrentGold();
    online.OnClickMiniClaim();
    EXPECT_EQ(Controller()->GetCurrentGold() - gold, 200) << "the HUD's total follows the record";
    Run(0.5);
    EXPECT_FALSE(online.IsDialogOpen()) << "nothing more to claim: the dialog closes";
    EXPECT_FALSE(online.OnlineGiftButton->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace

namespace {

TEST_F(MenuGiftsTest, TheOnlineSettingPlaysOffline) {
    // Set before the start and with no change to reachability, so the offline state comes from the
    // setting alone. It takes effect through the same poll.
    engine::Settings::Set("online", false);
    StartMenu();
    Run(OnlineGiftManager::kPollPeriod + 0.1);
    EXPECT_FALSE(Online()->isOnline);
    EXPECT_TRUE(Online()->OfflineText->activeSelf());
}

TEST_F(MenuGiftsTest, PausingAndLeavingTheMenuStampTheLastPlayedTime) {
    MenuManager& menu = StartMenu();
    // Moves the clock away from the starting time, so a stamp left over from the start cannot pass
    // for one made by the pause.
    m_clock.Advance(std::chrono::minutes(3));
    engine::Engine::Current().BroadcastApplicationPause(true);
    EXPECT_EQ(Record().GetLastPlayedTime(), DateTime::Now());
    EXPECT_EQ(menu.outGameTime, DateTime::Now());
    engine::Engine::Current().BroadcastApplicationPause(false);
    m_clock.Advance(std::chrono::minutes(2));
    // A second resume, two minutes after the pause stamp. The saved time must still be the earlier
    // one, so it differs from the present time.
    engine::Engine::Current().BroadcastApplicationPause(false);
    EXPECT_NE(Record().GetLastPlayedTime(), DateTime::Now()) << "returning stamps nothing";
    // The scene goes (here without its buttons): its controller's destruction stamps it.
    engine::Engine::Current().LoadSceneAsync(scenes::kMainGameScene);
    // Lets the asynchronous load finish and the menu be destroyed. The wall clock stands still
    // meanwhile, so the stamp made on destruction equals the present time exactly.
    Run(0.1);
    EXPECT_FALSE(ServiceManager::ServiceAvailable<MenuManager>());
    EXPECT_EQ(Record().GetLastPlayedTime(), DateTime::Now());
}

}  // namespace
