#pragma once
// The player's pair of tasks (shown as missions): catch so many of one fish, use so many of one
// item, spend so much gold, ... Play reports its events here (UpdateCountTask); when both tasks
// of the pair are done the pair's gold and shells are paid and the next pair takes its place.
//
// Drawing: a pair at level L has the budget B = base + L × per-level; it is split at a random d
// in [B/3, 2B/3] and each part draws one task kind among those whose difficulty per unit fits,
// by weight; the goal is the part divided by that difficulty. A pair whose two kinds match is
// redrawn (a bounded number of times, then a fixed pair), so the list always holds two tasks of
// different kinds at its head.
//
// Paying: the moment both tasks are done the pair is locked, paid once through its reward guard
// and, when the reward display has run (kPairChangeDelay of unscaled time), replaced. Events for
// a locked pair are ignored, so it cannot finish and pay again while its display runs. A scene
// that ends during the display changes the pair at once. While the tutorial runs and has not
// reached step 10 a finished pair starts again at 0, unpaid (a finished or switched-off tutorial
// counts as past its last step).
//
// Keeping: the pair is written to the preferences store (Task0amount, ..., Task1currentProgress)
// after every event, after the list is built and after each pair change; the next game-scene
// start restores it only with the reset mode on, no daily reset due (a reset boundary between
// the record's last online date and now) and Task0amount present.
//
// Registers in the ServiceManager when it wakes and leaves when destroyed. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Object.h"
#include "rewards/RewardGuard.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace reef {

class DateTime;
class GameData;

/// One task: its goal, its kind and the pair's rewards, and how far the player has come.
struct TaskFish {
    int Amount = 0;
    int Id = 0;
    int GoldReward = 0;
    int ShellReward = 0;
    int CurrentProgress = 0;
    bool isDone = false;
};

/// A drawn task kind before it becomes a task.
struct SubTask {
    int id = 0;
    int goal = 0;
};

/// One row of the task table: what a unit of the task is worth and how often it is drawn.
struct TaskKind {
    int difficulty = 0;
    int weight = 0;
};

class TaskManager : public engine::Component {
public:
    /// Ids 0 to 12 catch fish 0 to 12; 13 bomb, 14 bait, 15 shock gun used; 16 laser shot;
    /// 17 gold spent (per gold); 18 shells spent (per shell).
    static constexpr std::array<TaskKind, 19> kTaskTable{{{16, 60},
                                                          {20, 55},
                                                          {40, 45},
                                                          {120, 35},
                                                          {250, 20},
                                                          {13, 65},
                                                          {10, 70},
                                                          {200, 25},
                                                          {35, 50},
                                                          {500, 15},
                                                          {100, 40},
                                                          {150, 30},
                                                          {600, 10},
                                                          {1000, 5},
                                                          {400, 10},
                                                          {400, 10},
                                                          {2500, 5},
                                                          {5, 5},
                                                          {50, 5}}};
    static constexpr int kTaskBomb = 13, kTaskBait = 14, kTaskShock = 15, kTaskLaser = 16, kTaskGoldSpent = 17,
                         kTaskShellSpent = 18;
    /// Ids below this are catch tasks ("Catch n"), the others use tasks ("Use n").
    static constexpr int kFirstUseTask = 13;
    /// The sub-task drawn when nothing fits the budget.
    static constexpr SubTask kFallbackSubTask{0, 40};
    /// The pair used when every redraw matched its two kinds.
    static constexpr SubTask kFallbackPair[2] = {{0, 40}, {6, 30}};
    /// Pairs drawn at level 1 when the list is built, and redraws of a pair whose kinds match.
    static constexpr int kStartPairs = 50;
    static constexpr int kPairTries = 20;
    /// Before this tutorial step a finished pair restarts unpaid.
    static constexpr int kFirstPaidTutorialStep = 10;
    /// The reward display (unscaled seconds): the backdrop fades in, the panel fades in, the pair
    /// changes, and kRewardGroupDelay later the task display fades back while the rest fades out.
    static constexpr float kBackdropFade = 1.0f;
    static constexpr float kPanelFade = 1.0f;
    static constexpr float kPairChangeDelay = kBackdropFade + kPanelFade;
    static constexpr float kRewardGroupDelay = 1.5f;
    static constexpr float kRewardGroupFade = 1.0f;
    /// The key suffixes of the stored pair.
    static constexpr std::array<const char*, 5> task_name{"amount", "id", "goldReward", "shellReward", "currentProgress"};

    // ---- scene fields (all optional) ------------------------------------------------------------
    /// The dimming backdrop and the panel of the reward display, and the task display that
    /// fades back in afterwards.
    engine::Ref<engine::CanvasGroup> RewardBackdrop, RewardPanel, RewardMission;
    /// The reward panel's gold and shell parts, their "x n" texts, and where a lone part sits.
    engine::Ref<engine::GameObject> GoldRewardPanel, ShellRewardPanel, MiddleMarker;
    engine::Ref<engine::Text> GoldRewardText, ShellRewardText;

    // ---- state -------------------------------------------------------------------------------
    int taskCompleted_count = 0;
    int resetTime = 6;
    bool isResetTime = false;
    int base_difficulty = 500;
    int difficulty_per_level = 50;
    int reward_coins_for_each_five_levels = 100;
    int reward_shells_for_each_ten_levels = 1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- events ------------------------------------------------------------------------------
    /// One event of task id `index`.
    void UpdateCountTask(int index) { UpdateCountTask(index, 1); }
    /// `amount` events at once (gold or shells spent). A non-positive amount counts nothing.
    void UpdateCountTask(int index, int amount);

    /// The task list; entries 0 and 1 are the current pair.
    const std::vector<TaskFish>& GetTask() const { return m_tasks; }
    /// Tasks completed in all.
    int GetCount() const { return taskCompleted_count; }
    /// True once the list has been built.
    bool IsStarted() const { return m_started; }
    /// The current pair is being paid (its reward display runs); its events are ignored.
    bool IsPaying() const { return m_paying; }

    /// Makes the head of the list a pair of different kinds (dropping a second entry of the
    /// first's kind, then drawing at the completed count's level), never fewer than two entries.
    void EnsurePair();

    // ---- drawing (public for the panel and the tests) -----------------------------------------
    /// One task kind for budget `d` from `random`.
    static SubTask GenerateSubTask(int d, engine::Random& random);
    /// 1 to 10 inclusive: 5 to 8 mean a pair without gold.
    static int DrawRewardRoll(engine::Random& random);
    /// Appends a pair drawn at `level`, or nothing when its two kinds match; true when added.
    bool GenerateTask(int level);
    /// The pair's rewards at `level` for the roll `r`.
    int GoldRewardFor(int roll, int level) const;
    int ShellRewardFor(int level) const;

    /// "Task{entry}{suffix}".
    static std::string Key(int entry, int suffix);
    /// Whether a new day has begun since the record's last online date (at `resetTime`).
    bool IsResetDue(DateTime lastOnline, DateTime now) const;

private:
    void ReadConfig();
    void BuildList();
    void StorePair() const;
    void LoadPair();
    void OnBothDone();
    void Pay(const TaskFish& head);
    void ShowReward(int gold, int shells);
    void ChangePair();
    void ReportConversions(int oldCount, int newCount) const;
    GameData* Record() const;

    std::vector<TaskFish> m_tasks;
    engine::Random m_random;
    RewardGuard m_guard{true};
    bool m_registered = false;
    bool m_started = false;
    bool m_paying = false;
};

}  // namespace reef
