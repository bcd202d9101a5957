// The game scene controller: waking behind the start-up sequence, the scene start for a first
// and a later play, the currency counters, and saving when the app pauses or the player leaves.

#include "engine/app/Application.h"
#include "shell/MainManagerTestFixture.h"

#include "engine/app/Log.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/DefaultFirebaseAnalytics.h"
#include "shell/GoldLedger.h"
#include "data/DateTime.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/TaskManager.h"
#include "progression/TutorialManager.h"
#include "engine/core/GameObject.h"

#include <stdexcept>

#include <climits>

namespace reef::test {
namespace {

/// A tutorial without its overlay: the scene start's calls show in its state and the record.
TutorialManager& AddTutorial() {
    // Tests call this before they start the controller, so the tutorial already exists when the
    // controller's first frame runs.
    return engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
}

using MainManagerStartTest = MainManagerTest;

// Nothing is stored beforehand, so the controller finds an empty preference store and treats the
// play as the first. The checks follow one value through every place it must reach: the record in
// data, the controller's own totals, the labels and the analytics lines.
TEST_F(MainManagerStartTest, FirstPlayGrantsShellsStartsTheTutorialAndCountsThePlay) {
    config->configFish.IsTutorialEnabled = 1;
    TutorialManager& tutorial = AddTutorial();
    MainManager& m = StartController();

    ASSERT_TRUE(m.IsRegistered());
    EXPECT_EQ(ServiceManager::GetService<MainManager>(), &m);
    ASSERT_TRUE(m.IsInitialised());
    EXPECT_EQ(m.level, 1);
    // The first-play grant is 100 shells and no gold. TotalCash mirrors the record's shells and
    // TotalGold its gold, so the pairs have to agree.
    EXPECT_EQ(data.current_shell, 100);
    EXPECT_EQ(m.TotalCash, 100);
    EXPECT_EQ(m.TotalGold, 0);
    EXPECT_EQ(data.game_played_count, 1);
    EXPECT_TRUE(data.isLoadOldData);
    EXPECT_EQ(m.CashText->text(), "100");
    EXPECT_EQ(m.GoldText->text(), "0");
    EXPECT_EQ(m.LevelText->text(), "1");
    EXPECT_EQ(m.VersionName->text(), engine::Application::version());
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 0.0f);
    // The tutorial starts at its first step: the first shot is awaited.
    EXPECT_EQ(data.tutorial_state, 1);
    EXPECT_TRUE(tutorial.GetIsStartTutorial());
    EXPECT_FALSE(data.isDoneTutorial);
    EXPECT_TRUE(analytics->Has("TrackEventOpen(scene_game)"));
    // The recorder joins the arguments with a comma and a space, so the empty sink shows as the
    // gap between two commas. The coin line is expected even though its amount is 0.
    EXPECT_TRUE(analytics->Has("TrackEventSoftCurrency(scene_game, reward_claim, , source_coin, 0, FTUE_coin, 1)"));
    EXPECT_TRUE(analytics->Has("TrackEventSoftCurrency(scene_game, reward_claim, , source_shell, 100, FTUE_shell, 1)"));

    // Until now the grant and the play count are checked in memory; the pause is what has to bring
    // them into the preference store.
    m.OnApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GamePlayedCount"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentShell"), 100);
}

TEST_F(MainManagerStartTest, CountsAtTheTopOfTheirRangeStayThere) {
    // The stored play count is already INT_MAX, and adding one to it would be signed overflow,
    // which C++ leaves undefined. The scene start counts a play as well, so the limit has to hold
    // there and in the direct call below.
    StoreReturningPlayer(/*played*/ INT_MAX, /*level*/ 5, /*gold*/ 750, /*shells*/ 40, /*tutorial*/ 3);
    MainManager& m = StartController();
    EXPECT_EQ(data.game_played_count, INT_MAX) << "a play counted at the top is not the first play";
    m.IncreaseGamePlayedCount();
    EXPECT_EQ(data.game_played_count, INT_MAX);
    // Both counters start at the limit. The steps of 1 and 3 show that they stay there for a
    // larger step too.
    m.bonusMermaidCount = m.bonusSharkCount = INT_MAX;
    m.UpdateMermaidCount(1);
    m.UpdateSharkCount(3);
    EXPECT_EQ(m.bonusMermaidCount, INT_MAX);
    EXPECT_EQ(m.bonusSharkCount, INT_MAX);
}

// The stored values differ from the first-play defaults, so a restored field can be told from a
// fresh one. The play count goes from 4 to 5 because this start is counted too; it matches the
// level only by coincidence.
TEST_F(MainManagerStartTest, LaterPlayRestoresTheRecordAndGrantsNothing) {
    StoreReturningPlayer(/*played*/ 4, /*level*/ 5, /*gold*/ 750, /*shells*/ 40, /*tutorial*/ 3);
    // StoreReturningPlayer does not write these two keys, so they are set here, before the
    // controller starts and reads them.
    engine::PlayerPrefs::SetInt("NumShowInterstitial", 7);
    engine::PlayerPrefs::SetFloat("PowerBar", 0.5f);
    config->configFish.IsTutorialEnabled = 1;
    TutorialManager& tutorial = AddTutorial();
    MainManager& m = StartController();

    EXPECT_EQ(m.level, 5);
    EXPECT_EQ(m.TotalGold, 750);
    EXPECT_EQ(m.TotalCash, 40);
    EXPECT_EQ(data.current_shell, 40) << "no second grant";
    EXPECT_EQ(data.game_played_count, 5);
    EXPECT_EQ(m.interstitial_count, 7);
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 0.5f);
    EXPECT_EQ(m.GoldText->text(), "750");
    EXPECT_EQ(m.LevelText->text(), "5");
    // Has compares whole lines, so the amount 40 and the level 5 are spelled as this record would
    // produce them.
    EXPECT_FALSE(analytics->Has("TrackEventSoftCurrency(scene_game, reward_claim, , source_shell, 40, FTUE_shell, 5)"));
    // Past step 1 of the tutorial at level 5: it continues where it was, it does not start over.
    EXPECT_EQ(tutorial._tutorialState, TutorialState::WaitingItem);
    // The stored step 3 comes back as WaitingItem, while the start flag stays false because the
    // tutorial was resumed and not begun.
    EXPECT_FALSE(tutorial.GetIsStartTutorial());
    EXPECT_EQ(data.tutorial_state, 3);
}

TEST_F(MainManagerStartTest, NoSceneStartGrantsGoldTheTutorialsCoinStepDoes) {
    struct Case {
        int tutorialEnabled, played, gold, granted;
    };
    // The cases are a first play without and with the tutorial, then a later play holding 40 gold,
    // where 40 + 0 = 40 is expected. The later play comes last because StoreReturningPlayer leaves
    // its keys in the store and this loop does not delete them.
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{0, 3, 40, 0}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorialEnabled << ", played " << c.played);
        if (c.played > 0) StoreReturningPlayer(c.played, 4, c.gold, 0);
        config->configFish.IsTutorialEnabled = c.tutorialEnabled;
        // The ledger is reached through a static call and outlives a single scene, so it is
        // emptied before each start for the tutorial account to show this start alone.
        GoldLedger::Run().Clear();
        MainManager& m = StartController();
        EXPECT_EQ(data.current_gold, c.gold + c.granted);
        EXPECT_EQ(m.TotalGold, c.gold + c.granted);
        EXPECT_EQ(m.GoldText->text(), std::to_string(c.gold + c.granted));
        EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kTutorial), c.granted) << "the grant is accounted";
        // The frame after Destroy lets the controller leave the service registry before the next
        // one is built. Assigning a fresh GameData keeps the object at the address registered in
        // SetUp, so the service stays valid.
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
        data = GameData();
    }
}

TEST_F(MainManagerStartTest, AReturningPlayerPastLevelTwoWithAnIdleTutorialIsDoneWithIt) {
    struct Case {
        int level, tutorialState;
        bool done;
    };
    // Both conditions are needed for done to be true: a level above 2 and tutorial state 0. Level
    // 3 with state 0 passes, level 2 with state 0 fails on the level, and level 3 with state 5
    // fails because the tutorial is under way.
    for (Case c : {Case{3, 0, true}, Case{2, 0, false}, Case{3, 5, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", tutorial " << c.tutorialState);
        StoreReturningPlayer(2, c.level, 0, 0, c.tutorialState);
        MainManager& m = StartController();
        EXPECT_EQ(data.isDoneTutorial, c.done);
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
        data = GameData();
    }
}

// The running game time is what counts here: 59 s gives no report, 59 + 1.5 = 60.5 s passes the
// first minute, and 60 s more after the pause reaches 120.5 s and passes the second.
TEST_F(MainManagerStartTest, ReportsTheTalliesEveryMinuteOfGameTime) {
    StoreReturningPlayer(1, 4, 0, 0);
    MainManager& m = StartController();
    Run(59);
    EXPECT_EQ(analytics->Count("TrackFishAndGun(4)"), 0);
    Run(1.5);
    EXPECT_EQ(analytics->Count("TrackFishAndGun(4)"), 1);
    m.PauseGame();
    // The engine still steps frames for these 120 s. Two more reports would be due if the interval
    // followed real time and not game time.
    Run(120);
    EXPECT_EQ(analytics->Count("TrackFishAndGun(4)"), 1) << "paused time is not game time";
    m.ResumeGame();
    Run(60);
    EXPECT_EQ(analytics->Count("TrackFishAndGun(4)"), 2);
}

TEST_F(MainManagerStartTest, StartWaitsForTheStartUpSequenceToComplete) {
    engine::TaskCompletionSource<void> startup;
    // The start-up task is completed by hand below, so the test decides how long the controller
    // has to wait.
    MainManager::Links().startup = [&] { return startup.GetTask(); };
    // MakeController is used in place of StartController because the frames are stepped one at a
    // time here, with checks between them.
    MainManager& m = MakeController();
    Frame();
    Frame();
    EXPECT_FALSE(m.IsRegistered());
    EXPECT_FALSE(m.IsStarted());
    EXPECT_FALSE(ServiceManager::ServiceAvailable<MainManager>());

    // Setting the result is followed by a frame, since pending tasks run in the frame's Tasks
    // phase and the controller can only register and initialise once it is resumed.
    startup.TrySetResult();
    Frame();
    EXPECT_TRUE(m.IsRegistered());
    EXPECT_TRUE(m.IsInitialised());
    EXPECT_EQ(data.current_shell, 100);
}

TEST_F(MainManagerStartTest, AFailedStartUpEndsTheRunAsAFatalErrorWithoutStarting) {
    // The task has already failed when the controller receives it, so the one frame in
    // StartController is enough to reach the error.
    MainManager::Links().startup = [] {
        return engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("fish_config_v2: bad table")));
    };
    MainManager& m = StartController();
    EXPECT_FALSE(m.IsRegistered());
    EXPECT_FALSE(m.IsStarted());
    // The search is for a part of the text, so the fatal error may carry more than the exception's
    // message.
    EXPECT_NE(engine::Application::FatalError().find("fish_config_v2: bad table"), std::string::npos)
        << engine::Application::FatalError();
    // The first-play grant belongs to initialisation, so zero shells show that none of it ran.
    EXPECT_EQ(data.current_shell, 0);
    // The reset is done here because TearDown steps the engine once more before it makes its own
    // Reset call.
    engine::Application::Reset();
}

TEST_F(MainManagerStartTest, TheStartInterstitialGatesInitAndEitherOutcomeContinues) {
    // The fixture blanks the ad configuration, so the switch has to be turned on before the
    // controller starts.
    config->configAd.interstitial_start_game = 1;
    StoreReturningPlayer(2, 4, 0, 0);
    // StoreReturningPlayer leaves this key out, and an unfinished tutorial suppresses the
    // interstitial, so the tutorial is stored as done.
    engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
    for (Ambrix::AdResult result : {Ambrix::AdResult::Completed, Ambrix::AdResult::NotLoaded}) {
        SCOPED_TRACE(Ambrix::ToString(result));
        // The recorder lives as long as the test, so its lines are cleared for Placements to show
        // the requests of this start alone.
        analytics->lines.clear();
        // With hold unset the show returns a completed task carrying this result, so
        // initialisation is done within the single frame of StartController.
        ads->next = result;
        MainManager& m = StartController();
        EXPECT_EQ(Placements(), std::vector<std::string>{"scene_game"});
        EXPECT_TRUE(m.IsInitialised());
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
    }

    // A show that takes its time keeps Init waiting until the advertisement ends.
    ads->hold = true;
    // IsStarted and IsInitialised part here: the controller has started and asked for the
    // advertisement, but initialisation is still behind the pending show.
    MainManager& m = StartController();
    EXPECT_TRUE(m.IsStarted());
    EXPECT_FALSE(m.IsInitialised());
    Run(1.0);
    EXPECT_FALSE(m.IsInitialised());
    // Canceled is a third outcome besides the two in the loop, and it must release the wait as
    // well. The short run after it gives the waiting code frames in which to resume.
    ads->Finish(Ambrix::AdResult::Canceled);
    Run(0.1);
    EXPECT_TRUE(m.IsInitialised());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no panel waits: the clock runs again";
}

TEST_F(MainManagerStartTest, NoStartInterstitialForNoAdsVipOrAnUnfinishedTutorial) {
    config->configAd.interstitial_start_game = 1;
    struct Case {
        const char* flag;
        const char* value;
    };
    // Each case changes one condition of a setup that would otherwise show the advertisement, so
    // an empty placement list can be put down to that flag.
    for (Case c : {Case{"IsNoAd", "True"}, Case{"IsHaveVip", "True"}, Case{"IsDoneTutorial", "False"}}) {
        SCOPED_TRACE(c.flag);
        StoreReturningPlayer(2, 4, 0, 0);
        engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
        // The case's flag is written last so that it overrides the defaults. In the third case it
        // replaces the "True" just stored for the same key.
        engine::PlayerPrefs::SetString(c.flag, c.value);
        analytics->lines.clear();
        MainManager& m = StartController();
        EXPECT_TRUE(Placements().empty());
        EXPECT_TRUE(m.IsInitialised());
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
        // The store and the record are both emptied, so a flag from one case cannot carry over
        // into the next.
        engine::PlayerPrefs::DeleteAll();
        data = GameData();
    }
}

TEST_F(MainManagerStartTest, GoldAndShellsMoveTheRecordAndCountWhatIsSpent) {
    StoreReturningPlayer(1, 2, 500, 60);
    MainManager& m = StartController();
    // A task pair of gold spent and shells spent, restored by the task list when it starts.
    data.last_online_date = DateTime::Now();
    // Entry 0 becomes the gold task and entry 1 the shell task. The lambda below reads the task
    // list by the same positions, so the order matters. The keys have to be stored before the
    // TaskManager starts.
    for (int entry = 0; entry < 2; ++entry) {
        engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 0), 100000);
        engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 1),
                                    entry == 0 ? TaskManager::kTaskGoldSpent : TaskManager::kTaskShellSpent);
    }
    TaskManager& tasks = engine::GameObject::Create("TaskManager")->AddComponent<TaskManager>();
    Frame();
    ASSERT_TRUE(tasks.IsStarted());
    int spentGold = 0, spentShells = 0;
    // Returns what each task gained since the previous call, as pairs of task kind and amount, and
    // then moves its marks. Gold progress going from 0 to 50 gives one pair with 50; a task that
    // did not move gives no pair. It therefore has to be called exactly once per case.
    const auto countedNow = [&] {
        std::vector<std::pair<int, int>> out;
        const int gold = tasks.GetTask()[0].CurrentProgress, shells = tasks.GetTask()[1].CurrentProgress;
        if (gold != spentGold) out.emplace_back(TaskManager::kTaskGoldSpent, gold - spentGold);
        if (shells != spentShells) out.emplace_back(TaskManager::kTaskShellSpent, shells - spentShells);
        spentGold = gold;
        spentShells = shells;
        return out;
    };

    struct Case {
        bool gold;
        int amount;
        int total;
        std::vector<std::pair<int, int>> counted;
    };
    // The cases build on each other, so their order matters: gold goes 500 - 50 = 450, + 0 = 450,
    // + 30 = 480, and shells go 60 - 20 = 40, + 0 = 40, + 5 = 45. Only the negative amounts are
    // spending and advance a task, and they do so by their absolute value.
    for (const Case& c : {Case{true, -50, 450, {{17, 50}}}, Case{true, 0, 450, {}}, Case{true, 30, 480, {}},
                          Case{false, -20, 40, {{18, 20}}}, Case{false, 0, 40, {}}, Case{false, 5, 45, {}}}) {
        SCOPED_TRACE(testing::Message() << (c.gold ? "gold " : "shells ") << c.amount);
        if (c.gold) m.UpdateGoldText(c.amount);
        else m.UpdateCashText(c.amount);
        EXPECT_EQ(countedNow(), c.counted);
        EXPECT_EQ(c.gold ? data.current_gold : data.current_shell, c.total);
        EXPECT_EQ(c.gold ? m.TotalGold : m.TotalCash, c.total);
        // The shop has labels of its own, which must show the same total as the ones in the scene.
        EXPECT_EQ((c.gold ? m.GoldText : m.CashText)->text(), std::to_string(c.total));
        EXPECT_EQ((c.gold ? m.ShopGoldText : m.ShopCashText)->text(), std::to_string(c.total));
    }

    // Spending past zero is the caller's to prevent: nothing here clamps.
    m.UpdateGoldText(-1000);
    // The last gold case left 480, and 480 - 1000 = -520.
    EXPECT_EQ(data.current_gold, -520);

    // Here the flow is reversed: the record is changed directly, and the two calls bring the
    // controller's totals and labels in line with it.
    data.current_gold = 77;
    data.current_shell = 8;
    m.SetGoldTotal();
    m.SetShellTotal();
    EXPECT_EQ(m.TotalGold, 77);
    EXPECT_EQ(m.GoldText->text(), "77");
    EXPECT_EQ(m.CashText->text(), "8");
}

TEST_F(MainManagerStartTest, PausingTheAppSavesButResumingDoesNot) {
    MainManager& m = StartController();
    // The starting gold is read from the record, so the later check measures just the 25 added
    // here.
    const int startGold = data.current_gold;
    clock.SetLocal(2026, 3, 14, 9, 26, 53);
    m.UpdateGoldText(25);
    m.OnApplicationPause(false);
    // This is a first play, so the missing key shows that neither the scene start, the gold update
    // nor the resume has written the gold to the store.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CurrentGold"));

    engine::LogCapture log;
    m.OnApplicationPause(true);
    EXPECT_TRUE(log.Contains("ON_PAUSE_MAIN"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentGold"), startGold + 25);
    // The stored time is the fake local clock's, in ISO form and without a zone; the controller
    // keeps the same moment in outGameTime.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastPlayedTime"), "2026-03-14T09:26:53");
    EXPECT_EQ(m.outGameTime.ToString(), "2026-03-14T09:26:53");
}

// The two values travel in opposite directions during a save: the controller's interstitial count
// goes out to the store, while the power bar is read from the store into the record.
TEST_F(MainManagerStartTest, TheSaveCarriesTheControllersCountersAndTheStoredPowerBar) {
    MainManager& m = StartController();
    m.interstitial_count = 9;
    engine::PlayerPrefs::SetFloat("PowerBar", 0.75f);
    m.OnApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NumShowInterstitial"), 9);
    EXPECT_FLOAT_EQ(data.power_bar, 0.75f);
}

TEST_F(MainManagerStartTest, LeavingForTheMenuSavesAndClearsTheDialogFlag) {
    MainManager& m = StartController();
    GameVariables::IS_LOAD_DIALOG = true;
    clock.SetLocal(2026, 5, 1, 18, 0, 0);
    m.UpdateCashText(-30);
    engine::LogCapture log;  // the menu scene is not part of this test's engine
    m.OnLoadMenuScene();
    EXPECT_FALSE(GameVariables::IS_LOAD_DIALOG);
    // A first play starts with 100 shells, so 100 - 30 = 70 must be in the store by the time the
    // menu is asked for.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentShell"), 70);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastPlayedTime"), "2026-05-01T18:00:00");
    // The scene cannot be loaded here, so the logged error naming it is the evidence that the load
    // was attempted.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, MainManager::kMenuScene));
}

// The controller flushes the shot and catch tallies once a minute of game time from its start,
// over the game's real analytics events; what a scene leaves unsent goes with the next one's.
class TallyLog : public Ambrix::NullAnalyticsManager {
public:
    using NullAnalyticsManager::LogEvent;
    // Keeps the soft currency events that carry a count, which is how the tallies arrive, and
    // drops the rest. One shot of gun 0 at level 4 becomes "shoot_0 x1 level 4".
    void LogEvent(const std::string& name, Ambrix::ParameterMap& parameters) override {
        if (name != "track_soft_currency" || !parameters.Find("count")) return;
        results.push_back(parameters.Find("result")->ToDisplayString() + " x" +
                          parameters.Find("count")->ToDisplayString() + " level " +
                          parameters.Find("level")->ToDisplayString());
    }
    std::vector<std::string> results;
};

TEST_F(MainManagerStartTest, TheTalliesGoOutOnceAMinuteFromTheStartAndWhatIsLeftWithTheNextScene) {
    auto log = std::make_shared<TallyLog>();
    auto events = std::make_shared<Ambrix::DefaultFirebaseAnalytics>(log);
    // This takes the recorder's place in the shared locator and has to happen before the
    // controller starts. The checks below therefore read log and not the fixture's analytics.
    Ambrix::ServiceLocator::Instance().Provide(events);
    StoreReturningPlayer(3, 4, 100, 0);
    engine::LogCapture quiet;  // the once-a-minute lines
    MainManager* m = &StartController();
    ASSERT_TRUE(m->IsInitialised());
    const double start = engine::Time::timeAsDouble();
    // Run takes a duration, so the target is turned into the time still missing. Measuring from
    // start each time keeps the rounding to whole frames from adding up over several calls.
    auto runTo = [&](double sinceStart) { Run(start + sinceStart - engine::Time::timeAsDouble()); };

    events->UpdateGunCount(0, 1);
    events->UpdateGunValue(0, 1);
    // Stopping 0.1 s before and after the minute pins the flush down to a window of about 0.2 s.
    runTo(59.9);
    EXPECT_TRUE(log->results.empty()) << "nothing before the first minute is over";
    runTo(60.1);
    EXPECT_EQ(log->results, std::vector<std::string>{"shoot_0 x1 level 4"});
    events->UpdateFishCount(2, 1);
    runTo(119.9);
    EXPECT_EQ(log->results.size(), 1u);
    runTo(120.1);
    EXPECT_EQ(log->results.back(), "killfish_2 x1 level 4");

    // Back to the menu with a shot not sent yet: the flush ends with the scene, the tally stays.
    events->UpdateGunCount(1, 1);
    // After the scene is gone, running to 200 s passes the 180 s mark at which a third flush would
    // have been due. The count staying at 2 shows that the timer ended with the controller.
    engine::GameObject::Destroy(&m->gameObject());
    Frame();
    runTo(200);
    EXPECT_EQ(log->results.size(), 2u);
    m = &StartController();
    // The second scene's minute is measured from its own start, not from the rhythm of the first
    // one.
    const double again = engine::Time::timeAsDouble();
    Run(59.9);
    EXPECT_EQ(log->results.size(), 2u);
    Run(again + 60.1 - engine::Time::timeAsDouble());
    // The unsent shot is held by the analytics object, which outlives both controllers, so the
    // second scene's first flush delivers it.
    EXPECT_EQ(log->results.back(), "shoot_1 x1 level 4");
}

// The play's start and its quit both carry the record's level (a new player's reads as 1).
TEST_F(MainManagerStartTest, ThePlayReportsItsStartAndItsQuitAtTheRecordsLevel) {
    // With 0 nothing is stored and max(0, 1) gives level 1; with 6 the level is reported as it is.
    // The new player has to come first, while the store is still empty.
    for (int stored : {0, 6}) {
        SCOPED_TRACE(stored);
        if (stored > 0) StoreReturningPlayer(3, stored, 0, 0);
        const std::string level = std::to_string(std::max(stored, 1));
        MainManager& m = StartController();
        EXPECT_TRUE(analytics->Has("TrackEventPlay(scene_game, start, " + level + ")"));
        engine::GameObject::Destroy(&m.gameObject());
        Frame();
        // After the Destroy and one frame the controller must be gone from the registry and must
        // have sent its quit line.
        EXPECT_FALSE(ServiceManager::ServiceAvailable<MainManager>());
        EXPECT_TRUE(analytics->Has("TrackEventPlay(scene_game, quit, " + level + ")"));
        EXPECT_FALSE(analytics->Has("TrackEventPlay(scene_game, start, 0)"));
    }
}

}  // namespace
}  // namespace reef::test
