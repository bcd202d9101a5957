/*
 * Registers scenes that open the expedition screen, or just the hunter crest show, in a prepared
 * state. Loading one seeds an empty save from its table row, creates a director that survives
 * scene changes and then loads the real game scene. The director waits there until the game is
 * ready, opens the screen on the wanted tab and performs one optional action. Seeding has to come
 * before the load, so that the game scene starts with those values.
 */
#include "scenes/ExpeditionShowcase.h"

#include "engine/app/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/ExpeditionManager.h"
#include "progression/HunterCrestAnimation.h"
#include "scenes/MainGameScene.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::PlayerPrefs;

/// What a showcase puts in a fresh save, and what it then does on the expedition screen.
struct Showcase {
    const char* name;
    int level, gold, shells;
    int hunter, ancient, mystic;
    std::vector<int> mysticFish;  ///< sharks, mermaids, marlins
    int collectionFill;           ///< every collection counter (the first three one short of it)
    int tab;                      ///< 0: no screen (the crest show only)
    const char* action;           ///< "", "upgrade", "collection", "progress"
};

const Showcase kShowcases[] = {
    {"ExpeditionHunter", 12, 8000, 120, 1, 2, 0, {0, 0, 0}, 0, 1, ""},
    {"ExpeditionAncient", 12, 8000, 120, 1, 2, 0, {0, 0, 0}, 0, 2, ""},
    {"ExpeditionMystic", 14, 6400, 60, 1, 3, 2, {4, 10, 7}, 0, 3, ""},
    {"ExpeditionMax", 26, 12000, 300, 3, 5, 3, {10, 10, 10}, 10, 1, ""},
    {"ExpeditionLocked", 8, 1500, 10, 0, 0, 0, {0, 0, 0}, 0, 3, ""},
    {"ExpeditionReward", 22, 9000, 80, 1, 0, 0, {0, 0, 0}, 0, 1, "upgrade"},
    {"ExpeditionCollection", 22, 9000, 80, 2, 0, 0, {0, 0, 0}, 7, 1, "collection"},
    {"HunterCrest", 22, 9000, 80, 2, 1, 1, {0, 0, 0}, 0, 0, ""},
};

void Seed(const Showcase& s) {
    // An existing Level key means a player is stored, and nothing is overwritten. Since Level is
    // also the first key written below, a second showcase run on the same save keeps the first
    // one's numbers.
    if (PlayerPrefs::HasKey("Level")) {
        engine::Log::Info("Showcase {}: the save already holds a player; it is shown as it is", s.name);
        return;
    }
    PlayerPrefs::SetInt("Level", s.level);
    PlayerPrefs::SetInt("CurrentGold", s.gold);
    PlayerPrefs::SetInt("CurrentShell", s.shells);
    PlayerPrefs::SetInt("HunterLevel", s.hunter);
    PlayerPrefs::SetInt("AncientLevel", s.ancient);
    PlayerPrefs::SetInt("MysticLevel", s.mystic);
    PlayerPrefs::SetInt("MysticFish1st", s.mysticFish[0]);
    PlayerPrefs::SetInt("MysticFish2nd", s.mysticFish[1]);
    PlayerPrefs::SetInt("MysticFish3rd", s.mysticFish[2]);
    PlayerPrefs::SetInt("IsPlayedExpeditionAnim", 1);
    PlayerPrefs::SetInt("TutorialState", 13);
    PlayerPrefs::SetString("IsDoneTutorial", "True");
    PlayerPrefs::SetInt("GamePlayedCount", 5);
    // The first three fish stay one short of the fill: 10 gives them 9, 7 gives them 6, and 0
    // stays at 0 because of the lower bound.
    for (int id = 0; id < 14; ++id)
        PlayerPrefs::SetInt(fmt::format("ExpeditionCollection{}", id), id < 3 ? std::max(0, s.collectionFill - 1) : s.collectionFill);
    PlayerPrefs::SetInt("ExpeditionCollectionTotalLength", 14);
}

/// Kept across the load: opens the screen once the scene has started and the crest show is over.
class ShowcaseDirector : public engine::Component {
public:
    const Showcase* showcase = nullptr;

    // Polls each frame and returns early until the main manager is initialised and no crest show
    // is playing. A scene without a crest is not held up.
    void Update() override {
        if (m_done || !showcase) return;
        if (!reef::ServiceManager::ServiceAvailable<reef::MainManager>()) return;
        reef::MainManager* main = reef::ServiceManager::GetService<reef::MainManager>();
        if (!main || !main->IsInitialised()) return;
        if (reef::ServiceManager::ServiceAvailable<reef::HunterCrestAnimation>() &&
            reef::ServiceManager::GetService<reef::HunterCrestAnimation>()->IsPlaying())
            return;
        // Minus one means the wait has not begun; the time is set once, 0.3 seconds ahead.
        // Unscaled time keeps the wait running even if the game's time scale is zero.
        if (m_readyAt < 0) m_readyAt = engine::Time::unscaledTime() + 0.3f;
        if (engine::Time::unscaledTime() < m_readyAt) return;
        // Set before anything is opened, so the steps below run once and are not retried if the
        // screen is not available.
        m_done = true;
        if (showcase->tab == 0) return;
        main->OnOpenExpeditionUI();
        if (!reef::ServiceManager::ServiceAvailable<reef::ExpeditionManager>()) return;
        reef::ExpeditionManager* screen = reef::ServiceManager::GetService<reef::ExpeditionManager>();
        // Tabs count from 1 but upgrade buttons from 0, so tab 1 goes with UpgradeButton0.
        screen->OnBtnClick(std::to_string(showcase->tab));
        const std::string action = showcase->action;
        if (action == "upgrade") screen->OnBtnUpgrade(fmt::format("UpgradeButton{}", showcase->tab - 1));
        if (action == "collection") screen->OnHunterBtnProgress();
    }

private:
    bool m_done = false;
    float m_readyAt = -1;
};

}  // namespace

void RegisterExpeditionShowcases() {
    for (const Showcase& s : kShowcases) {
        // The pointer stays valid for later scene loads because the table has static storage.
        const Showcase* showcase = &s;
        engine::Engine::RegisterScene(std::string(kShowcasePrefix) + s.name, [showcase](engine::Scene&) {
            Seed(*showcase);
            engine::GameObject* director = engine::GameObject::Create("ShowcaseDirector");
            director->AddComponent<ShowcaseDirector>().showcase = showcase;
            engine::GameObject::DontDestroyOnLoad(director);
            engine::Engine::Current().LoadSceneAsync(kMainGameScene);
        });
    }
}

}  // namespace scenes
