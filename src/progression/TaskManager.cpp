/*
 * Draws, counts, stores and pays the player's paired tasks. Start reads the config before building
 * the list, because the budget, rewards and reset hour feed the draws and the restore test. From
 * then on play events raise the progress of the two head entries; when both are done, the pair is
 * paid, its reward display runs on unscaled timers, and ChangePair moves the queue on. The
 * m_paying flag ties these stages together: it blocks events during the display and tells
 * OnDestroy whether a change is still owed. Entries behind the head pair wait in the same list, so
 * code that edits it must leave two different kinds in front.
 */
#include "progression/TaskManager.h"

#include "data/Saturating.h"
#include "cannon/CannonLookups.h"
#include "data/DailyReset.h"
#include "data/DateTime.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/TutorialGate.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/PlayReport.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace reef {

namespace {

// The object is activated before its tween starts, since a group hidden after an earlier display
// would otherwise stay invisible. An empty reference does nothing, which keeps the scene fields
// optional.
void Fade(const engine::Ref<engine::CanvasGroup>& group, float alpha, float duration) {
    if (engine::CanvasGroup* g = group.Get()) {
        g->gameObject().SetActive(true);
        engine::Tweens::Fade(*g, alpha, duration).SetUpdate(true);
    }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------------

void TaskManager::Awake() {
    ServiceManager::AddService<TaskManager>(this);
    m_registered = true;
}

// m_started is set last: UpdateCountTask ignores events until the list exists.
void TaskManager::Start() {
    if (std::shared_ptr<Ambrix::IFirebaseAnalytics> a = cannon::GameAnalytics()) a->TrackEventOpen("dialog_mission");
    ReadConfig();
    BuildList();
    m_started = true;
}

void TaskManager::OnDestroy() {
    // A pair paid while its display ran is replaced now, so the next start neither repeats it
    // nor loses the count.
    if (m_paying) ChangePair();
    m_guard.Close();
    if (m_registered) ServiceManager::RemoveService<TaskManager>(this);
    m_registered = false;
}

void TaskManager::ReadConfig() {
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    if (!config) return;
    const ConfigMission& c = config->GetConfigMission();
    const float hour = c.reset_time;
    if (std::isfinite(hour) && hour >= 0 && hour < 24) {
        resetTime = static_cast<int>(hour);
    } else {
        engine::Log::Warning("The mission table's reset_time {} is no hour of the day; the reset stays at {}", hour,
                             resetTime);
    }
    // A table that sets nothing keeps the built-in values; a budget must stay positive.
    if (c.base_difficulty > 0) base_difficulty = c.base_difficulty;
    // Zero is a valid setting here (no growth per level), so it can't by itself mean "not set". A
    // positive base_difficulty serves as the sign that the table was filled in; otherwise the
    // zeros of an empty table would wipe out the defaults.
    if (c.difficulty_per_level >= 0 && c.base_difficulty > 0) difficulty_per_level = c.difficulty_per_level;
    if (c.reward_coins_for_each_five_levels >= 0 && c.base_difficulty > 0)
        reward_coins_for_each_five_levels = c.reward_coins_for_each_five_levels;
    if (c.reward_shells_for_each_ten_levels >= 0 && c.base_difficulty > 0)
        reward_shells_for_each_ten_levels = c.reward_shells_for_each_ten_levels;
}

bool TaskManager::IsResetDue(DateTime lastOnline, DateTime now) const {
    return IsDailyResetDue(lastOnline, now, resetTime);
}

void TaskManager::BuildList() {
    GameData* data = Record();
    // The draws have a source of their own, so drawing tasks leaves the field's random stream
    // (spawns, the bot) as it would be without them. It follows the run's seed and the save (its
    // plays and tasks so far), so a run plays the same again and each start draws anew.
    const std::uint64_t seed = engine::Random::Shared().seed() * 0x9E3779B97F4A7C15ull ^
                               static_cast<std::uint64_t>(data ? data->GetGamePlayedCount() : 0) * 0xBF58476D1CE4E5B9ull ^
                               static_cast<std::uint64_t>(data ? data->GetTaskCompleted() : 0) * 0x94D049BB133111EBull;
    m_random.Seed(seed);
    // A record with no plays starts at 0 whatever task count it holds, and a negative count is
    // raised to 0.
    taskCompleted_count = data && data->GetGamePlayedCount() > 0 ? std::max(0, data->GetTaskCompleted()) : 0;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    const bool resetMode = config && config->GetConfigMission().reset_mode_enabled == 1;
    const bool resetDue = IsResetDue(data ? data->last_online_date : DateTime::MinValue(), DateTime::Now());
    isResetTime = resetDue;
    m_tasks.clear();
    // The restore must come before the draws below: GenerateTask appends, so a restored pair stays
    // at the head with its progress.
    if (resetMode && !resetDue && engine::PlayerPrefs::HasKey(Key(0, 0))) LoadPair();
    // Each call adds two entries, or none when the kinds match, so this yields at most 100
    // entries. With the built-in values the level 1 budget is 500 + 50 = 550.
    for (int i = 0; i < kStartPairs; ++i) GenerateTask(1);
    EnsurePair();
    StorePair();
    isResetTime = false;
}

// Restores both entries or neither: a damaged second entry also discards the first, because a lone
// one would have lost its partner. The m_tasks list must be empty on entry, as BuildList leaves
// it.
void TaskManager::LoadPair() {
    for (int entry = 0; entry < 2; ++entry) {
        TaskFish t;
        t.Amount = engine::PlayerPrefs::GetInt(Key(entry, 0));
        t.Id = engine::PlayerPrefs::GetInt(Key(entry, 1));
        t.GoldReward = engine::PlayerPrefs::GetInt(Key(entry, 2));
        t.ShellReward = engine::PlayerPrefs::GetInt(Key(entry, 3));
        t.CurrentProgress = engine::PlayerPrefs::GetInt(Key(entry, 4));
        // A damaged entry (no goal, no such kind) is dropped rather than shown; a fresh pair
        // takes its place.
        if (t.Id < 0 || t.Id >= static_cast<int>(kTaskTable.size()) || t.Amount <= 0) {
            engine::Log::Warning("Stored task {} is damaged (id {}, goal {}); a new pair is drawn", entry, t.Id, t.Amount);
            m_tasks.clear();
            return;
        }
        // Negative stored rewards become 0 and progress is held within the goal, so a stored 130
        // of 40 comes back as 40 of 40.
        t.GoldReward = std::max(0, t.GoldReward);
        t.ShellReward = std::max(0, t.ShellReward);
        t.CurrentProgress = std::clamp(t.CurrentProgress, 0, t.Amount);
        m_tasks.push_back(t);
    }
}

// Only the head pair is kept; the queue behind it is drawn anew by the next BuildList.
void TaskManager::StorePair() const {
    for (int entry = 0; entry < 2 && entry < static_cast<int>(m_tasks.size()); ++entry) {
        const TaskFish& t = m_tasks[static_cast<size_t>(entry)];
        engine::PlayerPrefs::SetInt(Key(entry, 0), t.Amount);
        engine::PlayerPrefs::SetInt(Key(entry, 1), t.Id);
        engine::PlayerPrefs::SetInt(Key(entry, 2), t.GoldReward);
        engine::PlayerPrefs::SetInt(Key(entry, 3), t.ShellReward);
        engine::PlayerPrefs::SetInt(Key(entry, 4), t.CurrentProgress);
    }
}

// The suffix is clamped so that it can't index past task_name; Key(1, 4) gives
// "Task1currentProgress". Changing this format orphans pairs already stored.
std::string TaskManager::Key(int entry, int suffix) {
    return fmt::format("Task{}{}", entry, task_name[static_cast<size_t>(std::clamp(suffix, 0, 4))]);
}

GameData* TaskManager::Record() const { return FindService<GameData>(); }

// ---- drawing -----------------------------------------------------------------------------------

SubTask TaskManager::GenerateSubTask(int d, engine::Random& random) {
    // A weighted draw among the kinds that cost at most d. For d = 12 only id 6 (difficulty 10,
    // weight 70) and id 17 (5, 5) fit, so a runs from 1 to 75: up to 70 picks id 6 with goal 12 /
    // 10 = 1, and 71 to 75 leaves 1 to 5 after the subtraction and picks id 17 with goal 12 / 5 =
    // 2.
    int total = 0;
    for (const TaskKind& k : kTaskTable)
        if (k.difficulty <= d) total += k.weight;
    if (total <= 0) return kFallbackSubTask;
    int a = random.Range(1, total + 1);
    for (size_t id = 0; id < kTaskTable.size(); ++id) {
        const TaskKind& k = kTaskTable[id];
        // This must skip exactly the kinds the sum left out, or a could outlast the table. It also
        // keeps the goal at 1 or more, since d is never below the difficulty being divided by.
        if (k.difficulty > d) continue;
        if (k.weight >= a) return {static_cast<int>(id), d / k.difficulty};
        a -= k.weight;
    }
    return kFallbackSubTask;
}

int TaskManager::DrawRewardRoll(engine::Random& random) { return random.Range(1, 11); }

// Rewards step up every five levels: with the built-in 100, levels 1 to 5 give 100 and level 6
// gives 200. Levels below 1 count as 1.
int TaskManager::GoldRewardFor(int roll, int level) const {
    if (roll >= 5 && roll <= 8) return 0;
    return SaturatingMul(reward_coins_for_each_five_levels, (std::max(1, level) - 1) / 5 + 1);
}

// Takes no roll, so a pair without gold still earns its shells. Levels 1 to 10 give one share,
// level 11 gives two.
int TaskManager::ShellRewardFor(int level) const {
    return SaturatingMul(reward_shells_for_each_ten_levels, (std::max(1, level) - 1) / 10 + 1);
}

bool TaskManager::GenerateTask(int level) {
    engine::Random& random = m_random;
    const int roll = DrawRewardRoll(random);
    const int budget = SaturatingAdd(base_difficulty, SaturatingMul(level, difficulty_per_level));
    // The upper bound of Range is exclusive, hence the + 1. A budget of 550 gives d from 183 to
    // 366, leaving the second task the other 184 to 367. The product is widened to 64 bits because
    // a saturated budget would overflow when doubled.
    const int d = random.Range(budget / 3, static_cast<int>(2LL * budget / 3) + 1);
    const SubTask first = GenerateSubTask(d, random);
    const SubTask second = GenerateSubTask(budget - d, random);
    if (first.id == second.id) return false;
    const int gold = GoldRewardFor(roll, level);
    const int shells = ShellRewardFor(level);
    // Both entries carry the same rewards, though they are paid once per pair: OnBothDone reads
    // them from the head alone.
    for (const SubTask& s : {first, second}) m_tasks.push_back({s.goal, s.id, gold, shells, 0, false});
    return true;
}

void TaskManager::EnsurePair() {
    // Drop later entries of the head's kind while others remain behind them.
    while (m_tasks.size() > 2 && m_tasks[0].Id == m_tasks[1].Id) m_tasks.erase(m_tasks.begin() + 1);
    // The completed count serves as the level, raised to 1 for a player who has finished nothing.
    const int level = std::max(1, taskCompleted_count);
    for (int tries = 0; tries < kPairTries && (m_tasks.size() < 2 || m_tasks[0].Id == m_tasks[1].Id); ++tries) {
        // Dropping the matching second entry turns this case into the single-task case below, so
        // the head and its progress survive.
        if (m_tasks.size() == 2 && m_tasks[0].Id == m_tasks[1].Id) m_tasks.pop_back();
        if (m_tasks.size() == 1) {
            // One task left: a drawn pair supplies the partner of another kind, if it has one.
            std::vector<TaskFish> keep = m_tasks;
            // GenerateTask appends to m_tasks, so the list is emptied to hold only the drawn pair
            // and put back from keep afterwards. A successful draw has two different kinds, so at
            // least one of them differs from the kept task.
            m_tasks.clear();
            if (GenerateTask(level)) {
                for (const TaskFish& t : m_tasks)
                    if (t.Id != keep[0].Id) {
                        keep.push_back(t);
                        break;
                    }
            }
            m_tasks = keep;
        } else if (m_tasks.empty()) {
            GenerateTask(level);
        }
    }
    if (m_tasks.size() < 2 || m_tasks[0].Id == m_tasks[1].Id) {
        engine::Log::Warning("No pair of different tasks drawn in {} tries; the fixed pair is used", kPairTries);
        m_tasks.clear();
        // Roll 1 lies outside the 5 to 8 range without gold, so the fixed pair is given the gold
        // reward.
        const int gold = GoldRewardFor(1, level);
        const int shells = ShellRewardFor(level);
        for (const SubTask& s : kFallbackPair) m_tasks.push_back({s.goal, s.id, gold, shells, 0, false});
    }
}

// ---- counting and paying -----------------------------------------------------------------------

void TaskManager::UpdateCountTask(int index, int amount) {
    if (!m_started || m_paying || amount <= 0 || m_tasks.size() < 2) return;
    TaskFish* task = nullptr;
    // The two head kinds differ, so an event can match only one entry. Events of other kinds are
    // dropped, even if a task further back wants them.
    if (index == m_tasks[0].Id) task = &m_tasks[0];
    else if (index == m_tasks[1].Id) task = &m_tasks[1];
    if (!task || task->isDone) return;
    // The sum is made in 64 bits and then capped at the goal: 35 of 40 plus 10 gives 40, and a
    // huge amount can't wrap to a negative number.
    task->CurrentProgress = static_cast<int>(std::min<long long>(static_cast<long long>(task->CurrentProgress) + amount,
                                                                 task->Amount));
    if (task->CurrentProgress >= task->Amount) {
        task->CurrentProgress = task->Amount;
        task->isDone = true;
    }
    StorePair();
    if (m_tasks[0].isDone && m_tasks[1].isDone) OnBothDone();
}

void TaskManager::OnBothDone() {
    for (int i = 0; i < 2; ++i) {
        m_tasks[static_cast<size_t>(i)].isDone = false;
        m_tasks[static_cast<size_t>(i)].CurrentProgress = 0;
    }
    const GameData* data = Record();
    // A finished or switched-off tutorial counts as past its last step (its state never moves).
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    // Without a record the step is 0, so the pair restarts unpaid. Without a config the raw
    // tutorial state decides.
    const int step = !data ? 0 : config ? EffectiveTutorialStep(*data, config->GetConfigFish()) : data->GetTutorialState();
    if (step < kFirstPaidTutorialStep) {
        StorePair();
        return;
    }
    // Locked from here until the pair has changed: nothing can finish it again meanwhile.
    m_paying = true;
    // A copy, because ChangePair erases the entry from the list.
    const TaskFish head = m_tasks[0];
    m_guard.Claim([this, head] { Pay(head); });
    ShowReward(head.GoldReward, head.ShellReward);
    engine::Ref<TaskManager> self(this);
    // Unscaled time lets the change happen even while the game is paused by its time scale. The
    // callback does nothing if the component is gone or the pair has already changed, so the count
    // can't advance twice.
    engine::Tweens::DelayedCall(kPairChangeDelay, [self] {
        if (TaskManager* t = self.Get(); t && t->m_paying) t->ChangePair();
    }).SetUpdate(true);
}

void TaskManager::Pay(const TaskFish& head) {
    const int gold = std::max(0, head.GoldReward);
    const int shells = std::max(0, head.ShellReward);
    // With a MainManager the amounts go through its counters. Otherwise they are added straight to
    // the record, capped at the integer limit, and the gold is posted to the ledger here.
    if (MainManager* main = FindService<MainManager>()) {
        if (gold > 0) main->UpdateGoldText(gold, GoldAccount::kTask);
        if (shells > 0) main->UpdateCashText(shells);
    } else if (GameData* data = Record()) {
        data->current_gold = SaturatingAdd(data->current_gold, gold);
        data->current_shell = SaturatingAdd(data->current_shell, shells);
        GoldLedger::Run().Post(GoldAccount::kTask, gold);
    }
    PlayReport::Run().CountTasksCompleted(2);
    if (std::shared_ptr<Ambrix::IFirebaseAnalytics> a = cannon::GameAnalytics()) {
        a->TrackEventReward("dialog_mission", "reward_claim", "reward_coin", gold);
        a->TrackEventIAP("dialog_mission", "reward_claim", "", "source_coin", "reward_coin", gold);
        a->TrackEventReward("dialog_mission", "reward_claim", "reward_shell", shells);
        a->TrackEventIAP("dialog_mission", "reward_claim", "", "source_shell", "reward_shell", shells);
    }
}

// Timeline in seconds: the backdrop fades in from 0 to 1, the panel from 1 to 2, the pair changes
// at 2, and from 3.5 to 4.5 the task display fades in while the other two fade out.
void TaskManager::ShowReward(int gold, int shells) {
    if (engine::Text* t = GoldRewardText.Get()) t->SetText(fmt::format("x {}", gold));
    if (engine::Text* t = ShellRewardText.Get()) t->SetText(fmt::format("x {}", shells));
    Show(GoldRewardPanel, gold > 0);
    Show(ShellRewardPanel, shells > 0);
    if (engine::GameObject* marker = MiddleMarker.Get()) {
        // A lone part sits in the middle.
        engine::GameObject* lone = gold <= 0 ? ShellRewardPanel.Get() : (shells <= 0 ? GoldRewardPanel.Get() : nullptr);
        if (lone) lone->transform().SetPosition(marker->transform().position());
    }
    // Both alphas are zeroed before Fade activates the objects, so neither flashes at the opacity
    // it was left with.
    if (engine::CanvasGroup* b = RewardBackdrop.Get()) b->SetAlpha(0);
    if (engine::CanvasGroup* p = RewardPanel.Get()) p->SetAlpha(0);
    Fade(RewardBackdrop, 1, kBackdropFade);
    engine::Ref<TaskManager> self(this);
    engine::Tweens::DelayedCall(kBackdropFade, [self] {
        if (TaskManager* t = self.Get()) Fade(t->RewardPanel, 1, kPanelFade);
    }).SetUpdate(true);
    engine::Tweens::DelayedCall(kPairChangeDelay + kRewardGroupDelay, [self] {
        TaskManager* t = self.Get();
        if (!t) return;
        Fade(t->RewardMission, 1, kRewardGroupFade);
        for (const engine::Ref<engine::CanvasGroup>* group : {&t->RewardBackdrop, &t->RewardPanel})
            if (engine::CanvasGroup* g = group->Get())
                engine::Tweens::Fade(*g, 0, kRewardGroupFade).SetUpdate(true).OnComplete([r = *group] {
                    if (engine::CanvasGroup* h = r.Get()) h->gameObject().SetActive(false);
                });
    }).SetUpdate(true);
}

void TaskManager::ChangePair() {
    // Cleared first so that a change made in OnDestroy and the pending timer can't both replace a
    // pair.
    m_paying = false;
    const size_t drop = std::min<size_t>(2, m_tasks.size());
    m_tasks.erase(m_tasks.begin(), m_tasks.begin() + static_cast<std::ptrdiff_t>(drop));
    const int oldCount = taskCompleted_count;
    taskCompleted_count = SaturatingAdd(taskCompleted_count, 2);
    ReportConversions(oldCount, taskCompleted_count);
    if (GameData* data = Record()) data->SetTaskValue(taskCompleted_count);
    // The queue drawn at level 1 is used up first. Starting from count 0 with 100 entries, the
    // 25th change leaves 50 entries at count 50, and from then on each change tries to append a
    // pair drawn at the current level.
    if (taskCompleted_count >= static_cast<int>(m_tasks.size())) GenerateTask(taskCompleted_count);
    EnsurePair();
    // Must follow EnsurePair, so that the stored pair is the new one and not the pair just paid.
    StorePair();
}

void TaskManager::ReportConversions(int oldCount, int newCount) const {
    std::shared_ptr<Ambrix::IFirebaseAnalytics> a = cannon::GameAnalytics();
    // Only the first five counts report; a count past them (up to INT_MAX) has nothing to step through.
    if (!a || oldCount >= 5) return;
    // Reports each count passed, as a pair adds two: going from 0 to 2 sends 1 and 2, while going
    // from 4 to 6 sends only 5.
    for (int n = std::max(oldCount, 0) + 1; n <= newCount && n <= 5; ++n)
        a->TrackConversion(fmt::format("conversion_complete_task_{}_time", n));
}

}  // namespace reef
