// The task pair: how pairs are drawn from the budget, counting and its caps, the pair's reward and
// the lock while it is paid, the tutorial's unpaid restarts, keeping the pair from one scene to
// the next, and the daily reset on the wall clock.

#include "cannon/CannonTestSupport.h"

#include "data/DateTime.h"
#include "engine/app/FakeWallClock.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/MissionManager.h"
#include "progression/TaskManager.h"
#include "shell/GoldLedger.h"
#include "shell/PlayReport.h"

#include <climits>
#include <functional>
#include <set>

namespace reef::cannontest {
namespace {

// Each test plays one or more game scenes: StorePair writes what an earlier scene left in
// PlayerPrefs, StartTasks reads it or draws a pair, EndTasks closes the scene. The record in
// `data` and the stored keys outlive a scene, so a loop over cases must put back whatever the next
// case relies on.
class TaskManagerTest : public CannonFixture {
protected:
    void SetUp() override {
        // The clock is set before DateTime::Now() is read, so the last visit and the present are
        // the same instant and no daily reset is due unless a test asks for one. The ledger and
        // the play report are reached through a shared Run() and would otherwise carry sums over
        // from earlier tests.
        CannonFixture::SetUp();
        GoldLedger::Run().Clear();
        PlayReport::Run().Clear();
        clock.SetLocal(2024, 3, 10, 12);
        data.last_online_date = DateTime::Now();
        StartScene();
    }

    /// Stores a pair as a previous scene would have left it.
    static void StorePair(const TaskFish& a, const TaskFish& b) {
        // Each entry uses five keys: 0 goal, 1 kind, 2 gold, 3 shells, 4 progress. isDone has no
        // key, so a value given for it in a test is dropped here. StoredEntry reads the same
        // layout and the two must change together.
        int entry = 0;
        for (const TaskFish& t : {a, b}) {
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 0), t.Amount);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 1), t.Id);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 2), t.GoldReward);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 3), t.ShellReward);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 4), t.CurrentProgress);
            ++entry;
        }
    }
    // Reads an entry straight from PlayerPrefs, past the live TaskManager. The default of -1 tells
    // a key that was never written from a stored 0, which is a valid progress or gold reward.
    static TaskFish StoredEntry(int entry) {
        TaskFish t;
        t.Amount = engine::PlayerPrefs::GetInt(TaskManager::Key(entry, 0), -1);
        t.Id = engine::PlayerPrefs::GetInt(TaskManager::Key(entry, 1), -1);
        t.GoldReward = engine::PlayerPrefs::GetInt(TaskManager::Key(entry, 2), -1);
        t.ShellReward = engine::PlayerPrefs::GetInt(TaskManager::Key(entry, 3), -1);
        t.CurrentProgress = engine::PlayerPrefs::GetInt(TaskManager::Key(entry, 4), -1);
        return t;
    }

    /// A task list on its own object, started (a game-scene start).
    TaskManager& StartTasks() {
        // Preferences, configuration and clock must be set before this call, because the frame
        // below lets the component start and choose its pair. Callers read GetTask() as soon as it
        // returns.
        engine::GameObject* go = engine::GameObject::Create("TaskManager");
        tasks = &go->AddComponent<TaskManager>();
        Frame();
        return *tasks;
    }
    /// The scene ends: the task list goes with it.
    void EndTasks() {
        // The pointer is cleared and a frame is run so that the scene's closing work is done
        // before the caller looks at the stored pair. A TaskManager reference obtained earlier
        // must not be used after this.
        if (tasks) engine::GameObject::Destroy(&tasks->gameObject());
        tasks = nullptr;
        Frame();
    }
    /// A scene with the pair (bomb 2, fish 5 × 3) restored, paying 100 gold and 1 shell.
    TaskManager& StartWithPair(int tutorialState = 13) {
        // State 13 is past the tutorial, so a finished pair pays. A test that wants the unpaid
        // restart passes a step below 10; setting data.tutorial_state beforehand has no effect, as
        // it is overwritten here.
        data.tutorial_state = tutorialState;
        StorePair({2, TaskManager::kTaskBomb, 100, 1, 0, false}, {3, 5, 100, 1, 0, false});
        TaskManager& t = StartTasks();
        // The callers count towards these exact ids. If the stored pair were not restored, they
        // would be working on a drawn one, so the mismatch is reported here first.
        EXPECT_EQ(t.GetTask()[0].Id, TaskManager::kTaskBomb);
        EXPECT_EQ(t.GetTask()[1].Id, 5);
        return t;
    }
    // Counts the logged events for the n-th completed task; n = 1 looks for
    // "conversion_complete_task_1_time". A result above 1 means that the milestone was reported
    // twice.
    int Conversions(int n) const {
        return static_cast<int>(analytics->Named("conversion_complete_task_" + std::to_string(n) + "_time").size());
    }

    // DateTime::Now() follows this clock, so a test moves to another day with SetLocal(year,
    // month, day, hour) instead of waiting.
    engine::FakeWallClock clock;
    // The task list of the current scene, or null between scenes. Its game object owns it; this is
    // just a handle for EndTasks.
    TaskManager* tasks = nullptr;
};

TEST_F(TaskManagerTest, ABudgetOf550DrawsOnlyKindsThatFitEitherPart) {
    TaskManager& t = StartTasks();
    // The ranges and id lists below are worked out for 550. If the default difficulty settings
    // change, this stops the test before those numbers mislead.
    ASSERT_EQ(t.base_difficulty + 1 * t.difficulty_per_level, 550);
    // The split d lies in [183, 366], so each part is between 183 and 367: ids 9 (500), 12 (600),
    // 13 (1000), 14 and 15 (400) and 16 (2500) never fit.
    engine::Random random(11);
    // The seed makes the run repeatable. 185 budgets with 40 draws each give 7400 draws, enough
    // for each kind that fits to turn up at least once.
    std::set<int> drawn;
    for (int d = 183; d <= 367; ++d)
        for (int i = 0; i < 40; ++i) {
            const SubTask s = TaskManager::GenerateSubTask(d, random);
            // A kind's difficulty is the cost of one unit, and the goal is the number of whole
            // units the part can buy. With a part of 183 and a unit cost of 50 the goal would be
            // 183 / 50 = 3. A cost above the part would give a goal of 0, hence the first check.
            ASSERT_LE(TaskManager::kTaskTable[static_cast<size_t>(s.id)].difficulty, d);
            ASSERT_EQ(s.goal, d / TaskManager::kTaskTable[static_cast<size_t>(s.id)].difficulty);
            drawn.insert(s.id);
        }
    // The loop names the kind that should not have been drawn; the set comparison after it also
    // proves that no fitting kind is left out.
    for (int excluded : {9, 12, 13, 14, 15, 16}) EXPECT_EQ(drawn.count(excluded), 0u) << excluded;
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 17, 18}));

    // Whole pairs at level 1: two different kinds whose goals together use the budget.
    EndTasks();
    TaskManager& fresh = StartTasks();
    for (const TaskFish& task : fresh.GetTask()) {
        EXPECT_TRUE(std::set<int>({9, 12, 13, 14, 15, 16}).count(task.Id) == 0) << task.Id;
        EXPECT_GT(task.Amount, 0);
        EXPECT_EQ(task.CurrentProgress, 0);
    }
    ASSERT_GE(fresh.GetTask().size(), 2u);
    // Two tasks of one kind would make a single event ambiguous, since counting looks a task up by
    // its id.
    EXPECT_NE(fresh.GetTask()[0].Id, fresh.GetTask()[1].Id);

    // Nothing fits a budget below the cheapest unit: the fallback task.
    EXPECT_EQ(TaskManager::GenerateSubTask(4, random).id, 0);
    // Dividing 4 by a dearer unit would give a goal of 0. The fallback has its own goal of 40
    // instead, so it still asks for something.
    EXPECT_EQ(TaskManager::GenerateSubTask(4, random).goal, 40);
}

TEST_F(TaskManagerTest, TheRewardRollRunsFromOneToTenAndFiveToEightPayNoGold) {
    engine::Random random(5);
    std::set<int> rolls;
    // Comparing the whole set of 2000 rolls checks both ends: 1 and 10 must be reachable, and 0
    // and 11 must not appear.
    for (int i = 0; i < 2000; ++i) rolls.insert(TaskManager::DrawRewardRoll(random));
    EXPECT_EQ(rolls, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    TaskManager& t = StartTasks();
    struct Case {
        int roll, level, gold, shells;
    };
    // The expected gold fits 100 for each started block of five levels, and the shells one for
    // each started block of ten. Level 11 opens the third block of five and the second of ten: 300
    // gold and 2 shells. Rolls 5 to 8 drop the gold but keep the shells, so roll 8 at level 20
    // gives 0 and 2.
    for (const Case& c : {Case{1, 1, 100, 1}, Case{4, 5, 100, 1}, Case{5, 1, 0, 1}, Case{8, 20, 0, 2},
                          Case{9, 6, 200, 1}, Case{10, 11, 300, 2}, Case{10, 21, 500, 3}}) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << " level " << c.level);
        EXPECT_EQ(t.GoldRewardFor(c.roll, c.level), c.gold);
        EXPECT_EQ(t.ShellRewardFor(c.level), c.shells);
    }
}

TEST_F(TaskManagerTest, CountingGoesToTheMatchingTaskAndStopsAtItsGoal) {
    struct Case {
        const char* name;
        TaskFish a, b;
        std::vector<std::pair<int, int>> events;  // id, amount
        int progressA, progressB;
        bool doneA;
    };
    // TaskFish values are listed as goal, kind, gold, shells, progress, done. Progress is clamped
    // to the goal: 300 spent towards 200 leaves 200, and the following 50 adds nothing. In the
    // last case 399 + 2147483647 does not fit an int, so the clamp has to work without forming
    // that sum in one. Zero and negative amounts must leave the progress alone.
    const Case cases[] = {
        {"one catch", {30, 4, 100, 1, 0, false}, {5, 14, 100, 1, 0, false}, {{4, 1}}, 1, 0, false},
        {"300 gold spent at once", {400, 17, 100, 1, 0, false}, {5, 14, 100, 1, 0, false}, {{17, 300}}, 300, 0, false},
        {"spending past the goal stops at it", {200, 17, 100, 1, 0, false}, {5, 14, 100, 1, 0, false},
         {{17, 300}, {17, 50}}, 200, 0, true},
        {"an id of neither task", {30, 4, 100, 1, 0, false}, {5, 14, 100, 1, 0, false}, {{7, 1}, {13, 1}}, 0, 0, false},
        {"nothing spent counts nothing", {400, 17, 100, 1, 0, false}, {5, 18, 100, 1, 0, false},
         {{17, 0}, {18, -5}}, 0, 0, false},
        {"the second task", {30, 4, 100, 1, 0, false}, {5, 14, 100, 1, 2, false}, {{14, 2}}, 0, 4, false},
        {"a huge amount never overflows", {400, 17, 100, 1, 399, false}, {5, 14, 100, 1, 0, false},
         {{17, 2147483647}}, 400, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pair has to be stored before the start, which is when it is read. Ending the scene
        // at the bottom of the loop keeps one case's task list from living on into the next.
        StorePair(c.a, c.b);
        TaskManager& t = StartTasks();
        for (auto [id, amount] : c.events) t.UpdateCountTask(id, amount);
        EXPECT_EQ(t.GetTask()[0].CurrentProgress, c.progressA);
        EXPECT_EQ(t.GetTask()[1].CurrentProgress, c.progressB);
        EXPECT_EQ(t.GetTask()[0].isDone, c.doneA);
        // Written after every event.
        EXPECT_EQ(StoredEntry(0).CurrentProgress, c.progressA);
        EXPECT_EQ(StoredEntry(1).CurrentProgress, c.progressB);
        EndTasks();
    }
}

// Here the events come from the main controller and not from direct calls to UpdateCountTask.
// Spending arrives as a negative change and must be counted as a positive amount: -120 gold
// becomes 120 and -3 shells becomes 3.
TEST_F(TaskManagerTest, TheGameReportsItsEventsToThePair) {
    StorePair({400, TaskManager::kTaskGoldSpent, 100, 1, 0, false}, {5, TaskManager::kTaskShellSpent, 100, 1, 0, false});
    TaskManager& t = StartTasks();
    data.current_shell = 10;
    main->SetShellTotal();
    main->UpdateGoldText(-120, GoldAccount::kUpgrade);
    main->UpdateCashText(-3);
    main->UpdateGoldText(50);  // gold won counts nothing
    EXPECT_EQ(t.GetTask()[0].CurrentProgress, 120);
    EXPECT_EQ(t.GetTask()[1].CurrentProgress, 3);
}

TEST_F(TaskManagerTest, APairPaysOnceWhenBothAreDoneAndIsLockedWhileItsRewardShows) {
    TaskManager& t = StartWithPair();
    const int gold = data.current_gold;
    const int shells = data.current_shell;

    // The first task alone: shown full, nothing paid.
    t.UpdateCountTask(TaskManager::kTaskBomb, 5);
    // Five bombs against a goal of 2 are clamped to 2. The task is done, but payment waits for its
    // partner.
    EXPECT_EQ(t.GetTask()[0].CurrentProgress, 2);
    EXPECT_TRUE(t.GetTask()[0].isDone);
    EXPECT_EQ(data.current_gold, gold);

    t.UpdateCountTask(5, 3);
    // Both tasks carry 100 gold and 1 shell, yet the pair pays that once and not twice. The
    // payment is made inside the call that finishes the second task, before any frame has run;
    // what waits is the change to a new pair.
    EXPECT_EQ(data.current_gold, gold + 100);
    EXPECT_EQ(data.current_shell, shells + 1);
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kTask), 100);
    EXPECT_TRUE(t.IsPaying());

    // While the reward shows the zeroed pair cannot finish again.
    for (int i = 0; i < 10; ++i) {
        // Goals are 2 and 3, so five of each would finish the pair in every round if the lock did
        // not hold. The ten rounds take 1 second in total and stay within the change delay.
        t.UpdateCountTask(TaskManager::kTaskBomb, 5);
        t.UpdateCountTask(5, 5);
        Run(0.1);
    }
    EXPECT_EQ(data.current_gold, gold + 100);
    // The completed count moves when the pair is changed, not when it is paid, so it is still 0
    // here.
    EXPECT_EQ(t.GetCount(), 0);

    // One second has already passed, so a further full delay is sure to go beyond the change.
    Run(TaskManager::kPairChangeDelay);
    EXPECT_FALSE(t.IsPaying());
    EXPECT_EQ(t.GetCount(), 2);
    // The count is in tasks, not pairs, so one pair adds 2. The record, the play report and
    // GetCount() have to agree.
    EXPECT_EQ(data.task_completed, 2);
    EXPECT_EQ(PlayReport::Run().tasksCompleted(), 2);
    ASSERT_GE(t.GetTask().size(), 2u);
    EXPECT_NE(t.GetTask()[0].Id, t.GetTask()[1].Id);
    // The new pair must replace the paid one in storage as well; otherwise the next scene could
    // restore a pair whose reward has already been given.
    EXPECT_EQ(StoredEntry(0).Id, t.GetTask()[0].Id);
    EXPECT_EQ(StoredEntry(1).Amount, t.GetTask()[1].Amount);
    EXPECT_EQ(data.current_gold, gold + 100);
    // The count jumps from 0 straight to 2, but the milestones for 1 and for 2 are both reported.
    EXPECT_EQ(Conversions(1), 1);
    EXPECT_EQ(Conversions(2), 1);
}

TEST_F(TaskManagerTest, APairFinishedWhileItsRewardShowsIsChangedWhenTheSceneEnds) {
    TaskManager& t = StartWithPair();
    t.UpdateCountTask(TaskManager::kTaskBomb, 2);
    t.UpdateCountTask(5, 3);
    ASSERT_TRUE(t.IsPaying());
    // The reward has been given but the delay has not run out, so the pair change has to happen as
    // the scene closes. Without it the old pair would stay in storage, and the two completed tasks
    // would be missing from the count.
    EndTasks();
    EXPECT_EQ(data.task_completed, 2);
    EXPECT_NE(StoredEntry(0).Id, TaskManager::kTaskBomb);  // not the paid pair again
}

TEST_F(TaskManagerTest, WhileTheTutorialRunsBeforeStepTenAFinishedPairStartsAgainUnpaid) {
    // `step` goes into tutorial_state, `done` into isDoneTutorial and `enabled` into the tutorial
    // switch. The step matters just while the tutorial is switched on and not yet done; then 10 is
    // the first step that pays.
    struct Case {
        const char* name;
        int step;
        bool done;
        int enabled;
        bool paid;
    };
    const Case cases[] = {
        {"tutorial at its start", 0, false, 1, false},
        {"tutorial at step 9", 9, false, 1, false},
        {"tutorial at step 10", 10, false, 1, true},
        {"tutorial at its end", 13, false, 1, true},
        // The state of a finished or switched-off tutorial never moves: it counts as past the end.
        {"tutorial finished, state never moved", 0, true, 1, true},
        {"tutorial switched off", 0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.isDoneTutorial = c.done;
        config->configFish.IsTutorialEnabled = c.enabled;
        // Taken anew for each case, because the paid cases before it have raised the total.
        const int gold = data.current_gold;
        TaskManager& t = StartWithPair(c.step);
        t.UpdateCountTask(TaskManager::kTaskBomb, 2);
        t.UpdateCountTask(5, 3);
        Run(TaskManager::kPairChangeDelay + 0.1);
        EXPECT_EQ(data.current_gold - gold, c.paid ? 100 : 0);
        if (!c.paid) {
            // An unpaid restart keeps the same kinds and clears progress and the done flag, in
            // storage too. It adds nothing to the completed count.
            EXPECT_EQ(t.GetTask()[0].Id, TaskManager::kTaskBomb);
            EXPECT_EQ(t.GetTask()[0].CurrentProgress, 0);
            EXPECT_FALSE(t.GetTask()[1].isDone);
            EXPECT_EQ(StoredEntry(1).CurrentProgress, 0);
            EXPECT_EQ(t.GetCount(), 0);
        } else {
            EXPECT_EQ(t.GetCount(), 2);
        }
        EndTasks();
        // The record outlives the scene, so the count is put back to 0; otherwise the next paid
        // case would find 4 and not 2.
        data.task_completed = 0;
    }
}

TEST_F(TaskManagerTest, TheCompletedCountReportsOneToFiveOnceEach) {
    data.task_completed = 0;
    for (int pair = 0; pair < 4; ++pair) {
        TaskManager& t = StartWithPair();
        t.UpdateCountTask(TaskManager::kTaskBomb, 2);
        t.UpdateCountTask(5, 3);
        Run(TaskManager::kPairChangeDelay + 0.1);
        // The count lives in the record and runs on through the four scenes: 2, 4, 6, 8.
        EXPECT_EQ(t.GetCount(), 2 * (pair + 1));
        EndTasks();
    }
    // The count never stands at 1, 3 or 5 after a pair. Number 5 is crossed in the step from 4 to
    // 6, so each number passed must be reported, not just the one reached. From 6 on nothing is
    // logged.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Conversions(n), 1) << n;
    for (int n = 6; n <= 8; ++n) EXPECT_EQ(Conversions(n), 0) << n;
}

TEST_F(TaskManagerTest, ACountAtTheTopStaysThereAndTheNextPairStillPays) {
    struct Case {
        int completed;
        int after;
    };
    // A pair adds 2 and the sum stops at INT_MAX. INT_MAX - 3 still has room and ends at INT_MAX -
    // 1; INT_MAX - 1 has room for 1, so it ends at the top; INT_MAX stays put.
    const Case cases[] = {{INT_MAX - 3, INT_MAX - 1}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        data.task_completed = c.completed;
        // The purse is close to its limit too: INT_MAX - 50 plus 100 must stop at INT_MAX instead
        // of wrapping to a negative total, and the shells are already full.
        data.current_gold = INT_MAX - 50;
        data.current_shell = INT_MAX;
        main->SetGoldTotal();
        main->SetShellTotal();
        TaskManager& t = StartWithPair();
        t.UpdateCountTask(TaskManager::kTaskBomb, 2);
        t.UpdateCountTask(5, 3);
        EXPECT_EQ(data.current_gold, INT_MAX);
        EXPECT_EQ(data.current_shell, INT_MAX);
        Run(TaskManager::kPairChangeDelay + 0.1);
        EXPECT_EQ(t.GetCount(), c.after);
        EXPECT_EQ(data.task_completed, c.after);
        // The pair drawn for that count asks for something and pays something.
        ASSERT_GE(t.GetTask().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_GT(t.GetTask()[i].Amount, 0);
            // Zero gold is a valid result, as rolls 5 to 8 pay none, but the shell reward must be
            // at least 1.
            EXPECT_GE(t.GetTask()[i].GoldReward, 0);
            EXPECT_GT(t.GetTask()[i].ShellReward, 0);
        }
        EndTasks();
    }
}

TEST_F(TaskManagerTest, TheLargestSpendCountsInFull) {
    struct Case {
        int task;
        std::function<void(MainManager&)> spend;
    };
    // INT_MIN is the one int whose negation does not fit an int. Turning the spend into a positive
    // amount has to allow for that, or the task would see a negative number and count nothing.
    const Case cases[] = {{TaskManager::kTaskGoldSpent, [](MainManager& m) { m.UpdateGoldText(INT_MIN); }},
                          {TaskManager::kTaskShellSpent, [](MainManager& m) { m.UpdateCashText(INT_MIN); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        data.tutorial_state = 13;
        // The second task is left untouched on purpose. If it were finished as well, the pair
        // would be paid and its progress zeroed before the check.
        StorePair({5000, c.task, 100, 1, 0, false}, {3, 5, 100, 1, 0, false});
        TaskManager& t = StartTasks();
        ASSERT_EQ(t.GetTask()[0].Id, c.task);
        c.spend(*main);
        EXPECT_EQ(t.GetTask()[0].CurrentProgress, 5000);
        EndTasks();
    }
}

TEST_F(TaskManagerTest, ThePairCarriesOverOnlyInResetModeWithNoResetDueAndAStoredPair) {
    struct Case {
        const char* name;
        int resetMode;
        bool resetDue;
        bool stored;
        bool restored;
    };
    const Case cases[] = {
        {"reset mode, same day", 1, false, true, true},
        {"reset mode, a new day", 1, true, true, false},
        {"reset mode, nothing stored", 1, false, false, false},
        {"no reset mode", 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config->configMission.reset_mode_enabled = c.resetMode;
        // Clears the pair the previous case left behind, without which "nothing stored" would
        // still find one. It has to come before StorePair.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) StorePair({9, 4, 300, 2, 5, false}, {7, 10, 300, 2, 1, false});
        // The clock stands at noon on 10 March. A last visit at noon on the 9th puts the 6 o'clock
        // reset between the two; a last visit of now does not.
        data.last_online_date = c.resetDue ? *DateTime::FromParts(2024, 3, 9, 12) : DateTime::Now();
        TaskManager& t = StartTasks();
        ASSERT_GE(t.GetTask().size(), 2u);
        // A newly drawn pair starts at progress 0, so the stored progress of 5 and 1 cannot be
        // matched by a lucky draw of the same kinds and goals.
        const bool same = t.GetTask()[0].Id == 4 && t.GetTask()[0].Amount == 9 && t.GetTask()[0].CurrentProgress == 5 &&
                          t.GetTask()[1].Id == 10 && t.GetTask()[1].CurrentProgress == 1 &&
                          t.GetTask()[0].GoldReward == 300;
        EXPECT_EQ(same, c.restored);
        if (!c.restored) {
            EXPECT_EQ(t.GetTask()[0].CurrentProgress, 0);
        }
        // Whatever the list holds is what is stored.
        EXPECT_EQ(StoredEntry(0).Id, t.GetTask()[0].Id);
        EXPECT_EQ(StoredEntry(1).CurrentProgress, t.GetTask()[1].CurrentProgress);
        EndTasks();
    }
}

TEST_F(TaskManagerTest, AStoredPairOfOneKindOrDamagedNeverLeavesFewerThanTwoTasks) {
    struct Case {
        const char* name;
        TaskFish a, b;
    };
    // Each case breaks one rule of a usable pair: two different kinds, an id that is an index into
    // kTaskTable (44 is not), and a goal above 0. The start must end with a full valid pair
    // whichever entry is damaged.
    const Case cases[] = {
        {"both of one kind", {9, 4, 300, 2, 5, false}, {7, 4, 300, 2, 1, false}},
        {"no such kind", {9, 44, 300, 2, 5, false}, {7, 4, 300, 2, 1, false}},
        {"no goal", {0, 3, 300, 2, 0, false}, {7, 4, 300, 2, 1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorePair(c.a, c.b);
        TaskManager& t = StartTasks();
        ASSERT_GE(t.GetTask().size(), 2u);
        EXPECT_NE(t.GetTask()[0].Id, t.GetTask()[1].Id);
        for (const TaskFish& task : t.GetTask()) {
            EXPECT_GE(task.Id, 0);
            EXPECT_LT(task.Id, static_cast<int>(TaskManager::kTaskTable.size()));
            EXPECT_GT(task.Amount, 0);
        }
        EndTasks();
    }
}

TEST_F(TaskManagerTest, WhenEveryDrawMatchesItsKindsAFixedPairIsUsed) {
    // A budget below every unit but the fallback's: both halves always draw the fallback id.
    config->configMission.base_difficulty = 1;
    // With 0 per level the budget is 1 at every level. Both halves then give id 0, so drawing
    // again can never produce two kinds, and the start has to leave the draw for kFallbackPair.
    // Reset mode is off so that no stored pair takes its place.
    config->configMission.difficulty_per_level = 0;
    config->configMission.reset_mode_enabled = 0;
    TaskManager& t = StartTasks();
    ASSERT_EQ(t.GetTask().size(), 2u);
    EXPECT_EQ(t.GetTask()[0].Id, TaskManager::kFallbackPair[0].id);
    EXPECT_EQ(t.GetTask()[1].Id, TaskManager::kFallbackPair[1].id);
    EXPECT_EQ(t.GetTask()[1].Amount, TaskManager::kFallbackPair[1].goal);

    // Paying it still leaves a pair behind.
    t.UpdateCountTask(t.GetTask()[0].Id, 1000);
    t.UpdateCountTask(t.GetTask()[1].Id, 1000);
    Run(TaskManager::kPairChangeDelay + 0.1);
    ASSERT_EQ(t.GetTask().size(), 2u);
    EXPECT_NE(t.GetTask()[0].Id, t.GetTask()[1].Id);
}

TEST_F(TaskManagerTest, ADailyResetIsDueWhenAResetHourLiesBetweenTheLastVisitAndNow) {
    TaskManager& t = StartTasks();
    // The hours in the table are chosen around 6 o'clock and lose their meaning if the reset hour
    // changes.
    ASSERT_EQ(t.resetTime, 6);
    struct Case {
        const char* name;
        int last[4];  // year, month, day, hour
        int now[4];
        bool due;
    };
    // A reset is due when some 6:00 lies after the last visit and no later than now. From 02:00 to
    // 06:00 it is due, as the hour itself counts; from 12:00 to 05:00 the next day it is not, as
    // the next 6:00 is still an hour off. The month cases rule out comparing bare day numbers: 31
    // to 1 looks like going back, and 10 March to 10 April looks like the same day.
    const Case cases[] = {
        {"same day, both before the hour", {2024, 3, 10, 2}, {2024, 3, 10, 5}, false},
        {"same day, across the hour", {2024, 3, 10, 2}, {2024, 3, 10, 6}, true},
        {"same day, both after the hour", {2024, 3, 10, 7}, {2024, 3, 10, 23}, false},
        {"next day, before the hour", {2024, 3, 10, 12}, {2024, 3, 11, 5}, false},
        {"next day, after the hour", {2024, 3, 10, 12}, {2024, 3, 11, 6}, true},
        {"the 31st to the 1st, after the hour", {2024, 1, 31, 12}, {2024, 2, 1, 7}, true},
        {"the 31st to the 1st, before the hour", {2024, 1, 31, 12}, {2024, 2, 1, 5}, false},
        {"a month later, same day number", {2024, 3, 10, 12}, {2024, 4, 10, 12}, true},
        {"the clock moved back", {2024, 3, 10, 12}, {2024, 3, 8, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime last = *DateTime::FromParts(c.last[0], c.last[1], c.last[2], c.last[3]);
        clock.SetLocal(c.now[0], c.now[1], c.now[2], c.now[3]);
        EXPECT_EQ(t.IsResetDue(last, DateTime::Now()), c.due);
    }

    // And the pair follows it at the next start.
    EndTasks();
    config->configMission.reset_mode_enabled = 1;
    clock.SetLocal(2024, 2, 1, 7);
    data.last_online_date = *DateTime::FromParts(2024, 1, 31, 12);
    StorePair({9, 4, 300, 2, 5, false}, {7, 10, 300, 2, 1, false});
    // The stored pair had progress 5, so a 0 shows that the start dropped it and drew a new one.
    EXPECT_EQ(StartTasks().GetTask()[0].CurrentProgress, 0);
}

TEST_F(TaskManagerTest, TheMissionsPanelShowsTwoRowsOfDifferentKinds) {
    StorePair({30, 4, 100, 0, 7, false}, {3, TaskManager::kTaskBait, 100, 0, 1, false});
    StartTasks();
    // The panel creates its rows by template name, so the test supplies a minimal row: a Mission
    // whose Label and Progress each point at a Text on a child object of its own.
    engine::Engine::RegisterTemplate("Test/MissionRow", [](engine::Transform* parent) {
        engine::GameObject* row = engine::GameObject::CreateWith<engine::RectTransform>("Row", parent);
        Mission& m = row->AddComponent<Mission>();
        for (engine::Ref<engine::Text>* text : {&m.Label, &m.Progress}) {
            engine::GameObject* t = engine::GameObject::CreateWith<engine::RectTransform>("Text", &row->transform());
            *text = &t->AddComponent<engine::Text>();
        }
        return row;
    });
    struct Case {
        const char* language;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"english", "Catch 30", "Use 3"}, Case{"vietnamese", "Bắt 30", "Sử dụng 3"}}) {
        SCOPED_TRACE(c.language);
        // Set before the panel opens, because the rows get their wording at that moment.
        GameVariables::LANGUAGE = c.language;
        engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("MissionUI", &canvas->transform());
        // The panel is kept inactive while the component is added and its two fields are filled.
        // Activating it is what builds the rows, and by then the template name and the parent must
        // be in place.
        panel->SetActive(false);
        MissionManager& missions = panel->AddComponent<MissionManager>();
        missions.RowTemplate = "Test/MissionRow";
        missions.RowParent = panel;
        panel->SetActive(true);
        Frame();
        ASSERT_EQ(missions.Rows().size(), 2u);
        EXPECT_EQ(missions.Rows()[0]->Label->text(), c.first);
        EXPECT_EQ(missions.Rows()[0]->Progress->text(), "(7/30)");
        EXPECT_EQ(missions.Rows()[1]->Label->text(), c.second);
        EXPECT_EQ(missions.Rows()[1]->Progress->text(), "(1/3)");
        // Closing the panel must remove its rows, or opening it again would add two more to the
        // old ones.
        panel->SetActive(false);
        Frame();
        EXPECT_TRUE(missions.Rows().empty());
        engine::GameObject::Destroy(panel);
        Frame();
    }
}

}  // namespace
}  // namespace reef::cannontest
