/*
 * Shows the current pair of tasks as rows in a panel, with the reward of the first task below
 * them. The rows live only while the panel is enabled: OnEnable builds them through Refresh and
 * OnDisable destroys them. Refresh takes the tasks from TaskManager, makes a row from the template
 * for each and lets Mission fill in its texts and picture.
 */
#include "progression/MissionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/TaskManager.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

namespace reef {

// ---- one row -------------------------------------------------------------------------------------

const char* Mission::CatchWord() { return GameVariables::Pick("Catch", "Bắt"); }
const char* Mission::UseWord() { return GameVariables::Pick("Use", "Sử dụng"); }

// `progress` is the target amount and `currentProgress` what has been done so far: 10 and 3 give
// "Catch 10" and "(3/10)".
void Mission::InitTask(int taskId, const engine::Sprite* image, int progress, int currentProgress) {
    id = taskId;
    const char* word = taskId < TaskManager::kFirstUseTask ? CatchWord() : UseWord();
    if (engine::Text* t = Label.Get()) t->SetText(fmt::format("{} {}", word, progress));
    if (engine::Text* t = Progress.Get()) t->SetText(fmt::format("({}/{})", currentProgress, progress));
    if (engine::Image* p = Picture.Get()) p->SetSprite(image);
}

// ---- the panel -----------------------------------------------------------------------------------

void MissionManager::Awake() {
    ServiceManager::AddService<MissionManager>(this);
    m_registered = true;
}

void MissionManager::OnDestroy() {
    if (m_registered) ServiceManager::RemoveService<MissionManager>(this);
    m_registered = false;
}

void MissionManager::OnEnable() { Refresh(); }

void MissionManager::OnDisable() { ClearRows(); }

void MissionManager::ClearRows() {
    for (const engine::Ref<Mission>& row : m_rows)
        if (Mission* m = row.Get()) engine::GameObject::Destroy(&m->gameObject());
    m_rows.clear();
}

void MissionManager::Refresh() {
    // Comes before the early return, so the panel shows no old rows when there is no started
    // TaskManager.
    ClearRows();
    TaskManager* tasks = FindService<TaskManager>();
    if (!tasks || !tasks->IsStarted()) return;
    // Two rows of two different kinds, always.
    tasks->EnsurePair();
    const std::vector<TaskFish>& list = tasks->GetTask();
    engine::GameObject* parent = RowParent.Get();
    for (size_t i = 0; i < 2 && i < list.size(); ++i) {
        const TaskFish& t = list[i];
        engine::GameObject* row =
            engine::Engine::Current().Instantiate(RowTemplate, parent ? &parent->transform() : nullptr);
        Mission* mission = row ? row->GetComponent<Mission>() : nullptr;
        if (!mission) continue;
        if (auto* rt = engine::RectTransform::Of(*row)) {
            const engine::Vector2 at = rt->anchoredPosition();
            // The template's own position is the first row's place. With a height of 100 the
            // second row sits 110 lower, leaving a gap of a tenth.
            rt->SetAnchoredPosition({at.x, at.y - static_cast<float>(i) * rt->sizeDelta().y * 1.1f});
        }
        // An id outside the sprite list gives a null picture instead of reading past the end.
        const engine::Sprite* image =
            t.Id >= 0 && static_cast<size_t>(t.Id) < GameSprites.size() ? GameSprites[static_cast<size_t>(t.Id)] : nullptr;
        mission->InitTask(t.Id, image, t.Amount, t.CurrentProgress);
        m_rows.emplace_back(mission);
    }
    if (list.empty()) return;
    const TaskFish& head = list[0];
    if (engine::Text* g = GoldText.Get()) g->SetText(std::to_string(head.GoldReward));
    if (engine::Text* s = ShellText.Get()) s->SetText(std::to_string(head.ShellReward));
    engine::GameObject* gold = GoldPanel.Get();
    engine::GameObject* shell = ShellPanel.Get();
    engine::RectTransform* goldRt = gold ? engine::RectTransform::Of(*gold) : nullptr;
    engine::RectTransform* shellRt = shell ? engine::RectTransform::Of(*shell) : nullptr;
    // The home positions are taken once, before the shell panel is first moved. Read again later,
    // they could record the gold panel's x as the shell's own, and the two would overlap once gold
    // is paid.
    if (goldRt && shellRt && !m_laidOut) {
        m_goldX = goldRt->anchoredPosition().x;
        m_shellX = shellRt->anchoredPosition().x;
        m_laidOut = true;
    }
    if (gold) gold->SetActive(head.GoldReward > 0);
    // The shell panel also shows when both rewards are 0, so one reward panel is visible in every
    // case.
    if (shell) shell->SetActive(head.ShellReward > 0 || head.GoldReward <= 0);
    if (goldRt && shellRt) {
        // Without gold the shell panel takes the gold panel's place.
        shellRt->SetAnchoredPosition({head.GoldReward <= 0 ? m_goldX : m_shellX, shellRt->anchoredPosition().y});
    }
}

}  // namespace reef
