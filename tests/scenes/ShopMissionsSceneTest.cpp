// The shop's items tab and the missions panel in the built game scene, pressed as a player
// presses them, and the bot finishing its missions through the same buttons.

#include "GameSceneFixture.h"

#include "cannon/ItemManager.h"
#include "data/DateTime.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "progression/MissionManager.h"
#include "progression/TaskManager.h"
#include "rewards/ShopController.h"
#include "rewards/ShopItemManager.h"

#include <cmath>
#include <string>

namespace {

using reef::ServiceManager;
using reef::TaskManager;

// Each test boots the main game scene in a host that moves only when frames are stepped, sends
// pointer events at named objects, and then compares the services, the record and the label texts.
// Start has to come first, because it creates the host and waits for the controller that Press,
// Run and the service lookups rely on. ReturnWithPair plays a first session only to leave progress
// behind, so a test that uses it calls Start again for the session it examines.
class ShopMissionsSceneTest : public GameSceneFixture {
protected:
    void Start(bool autoplay = false) {
        engine::HostOptions o = Options(autoplay, 5);
        o.mute = true;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scenes::kMainGameScene);
        // Loading spans several frames, so stepping stops as soon as the controller exists and
        // gives up after 600 frames, ten seconds of play at 60 frames a second.
        for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
        ASSERT_NE(Controller(), nullptr);
        Run(0.5);
    }
    void Run(double seconds) {
        // Time here is a frame count at 60 per second: Run(0.4) steps 24 frames. Rounding to
        // nearest keeps a product just under a whole number from losing a frame.
        for (long long i = 0, n = std::llround(seconds * 60); i < n; ++i) m_host->StepFrame();
    }
    static reef::GameData& Record() { return *ServiceManager::GetService<reef::GameData>(); }
    static TaskManager& Tasks() { return *ServiceManager::GetService<TaskManager>(); }

    /// Presses and releases the pointer over the object at `path` (under the named root).
    void Press(const std::string& root, const std::string& path = "") {
        engine::GameObject* go = engine::GameObject::Find(root);
        ASSERT_NE(go, nullptr) << root;
        // An empty path presses the root object itself, as for ShopButton; otherwise the path is
        // resolved from the root's transform.
        if (!path.empty()) {
            engine::Transform* t = go->transform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            go = &t->gameObject();
        }
        const engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const engine::Vector3 world = go->transform().position();
        // Pointer events take design coordinates, so the object's world position is converted
        // through the view of the canvas that holds it.
        const engine::Vector2 at = canvas->cameraView().WorldToDesign({world.x, world.y});
        engine::EventSystem& events = *engine::EventSystem::Current();
        events.PointerDown(at);
        // The press gets a frame of its own before the release, so the two arrive in different
        // frames as in a real tap.
        m_host->StepFrame();
        events.PointerUp(at);
        m_host->StepFrame();
        Run(0.4);  // the panel's open animation
    }
    /// A returning player past the tutorial whose next start restores the pair `a`, `b`.
    void ReturnWithPair(int idA, int goalA, int idB, int goalB) {
        Start();
        Record().SetIsDoneTutorial(true);
        Record().SetTutorialState(13);
        for (int entry = 0; entry < 2; ++entry) {
            // Slot 0 of an entry holds the goal and slot 1 the id, the reverse of the parameter
            // order. For the pair (6, 30) entry 0 stores 30 and then 6.
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 0), entry == 0 ? goalA : goalB);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 1), entry == 0 ? idA : idB);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 2), 100);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 3), 1);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 4), 0);
        }
        // The values must be written before this point, while the first session still runs.
        // Afterwards no scene is up until the caller starts one.
        Quit();
        NewProcess();
    }
};

TEST_F(ShopMissionsSceneTest, APlayerBuysAnItemOnTheItemsTabWithTheButtons) {
    Start();
    reef::MainManager& main = *Controller();
    reef::ItemManager& items = *ServiceManager::GetService<reef::ItemManager>();
    const int shells = main.TotalCash;
    // The item costs 8, so a smaller balance would make the purchase below meaningless.
    ASSERT_GE(shells, 8);
    const int baits = items.GetBaitCount();

    Press("ShopButton");
    ASSERT_TRUE(main.ShopUI->activeInHierarchy());
    reef::ShopController& shop = *ServiceManager::GetService<reef::ShopController>();
    EXPECT_EQ(shop.ShownTab(), reef::ShopController::kWeaponsTab);
    Press("ShopUI", "Content/Tabs/ItemsTabButton");
    ASSERT_EQ(shop.ShownTab(), reef::ShopController::kItemsTab);
    reef::ShopItemManager& tab = *ServiceManager::GetService<reef::ShopItemManager>();
    Press("ShopUI", "Content/ItemsTab/1");
    EXPECT_EQ(tab.CurrentIndex, 1);
    EXPECT_EQ(tab.PriceText->text(), "8 Buy");
    Press("ShopUI", "Content/ItemsTab/BuyButton");
    EXPECT_EQ(main.TotalCash, shells - 8);
    EXPECT_EQ(items.GetBaitCount(), baits + 1);
    // One purchase must show in three places: the item manager's count, the record and the card's
    // text.
    EXPECT_EQ(Record().current_bait, baits + 1);
    EXPECT_EQ(tab.CardTexts[1]->text(), "x" + std::to_string(baits + 1));

    // Another part of the game asks for a tab: the open shop switches to it, a closed one opens
    // on it (paused, as from its button).
    reef::ShopController::OpenShopAt(reef::ShopController::kWeaponsTab);
    // No frame is stepped before this check, so an open shop has to switch tabs within the call
    // itself.
    EXPECT_EQ(shop.ShownTab(), reef::ShopController::kWeaponsTab);
    main.DisableShopUI();
    Run(0.5);
    ASSERT_FALSE(main.ShopUI->activeInHierarchy());
    EXPECT_FALSE(main.isPausedGame);
    reef::ShopController::OpenShopAt(reef::ShopController::kItemsTab);
    Run(0.4);
    EXPECT_TRUE(main.ShopUI->activeInHierarchy());
    EXPECT_EQ(shop.ShownTab(), reef::ShopController::kItemsTab);
    EXPECT_TRUE(main.isPausedGame);
    Quit();
}

TEST_F(ShopMissionsSceneTest, TheMissionsPanelShowsTheStoredPairAfterARestart) {
    ReturnWithPair(6, 30, TaskManager::kTaskBait, 3);
    Start();
    Press("MissionButton");
    ASSERT_TRUE(Controller()->MissionUI->activeInHierarchy());
    const reef::MissionManager& missions = *ServiceManager::GetService<reef::MissionManager>();
    // Stops the test here if the pair was not restored, since the lines below index both rows.
    ASSERT_EQ(missions.Rows().size(), 2u);
    EXPECT_EQ(missions.Rows()[0]->id, 6);
    EXPECT_EQ(missions.Rows()[0]->Label->text(), "Catch 30");
    EXPECT_EQ(missions.Rows()[1]->Label->text(), "Use 3");
    EXPECT_EQ(missions.Rows()[1]->Progress->text(), "(0/3)");
    Controller()->DisableMissionUI();  // the close's continuation (an interstitial may come first)
    Run(0.5);
    // Closing empties the row list, so the labels have to be read before it.
    EXPECT_TRUE(missions.Rows().empty());
    Quit();
}

TEST_F(ShopMissionsSceneTest, TheBotFinishesItsMissionsAndThePairIsPaidIntoTheLedger) {
    // Two common fish, one of each: the bot's play finishes them soon.
    ReturnWithPair(6, 1, 5, 1);
    Start(true);
    Run(60);
    // A lower bound, because the bot may finish further missions within the 3600 frames.
    EXPECT_GE(reef::PlayReport::Run().tasksCompleted(), 2);
    EXPECT_GE(Tasks().GetCount(), 2);
    // This one is exact: however many missions were finished, the record and the task manager must
    // agree.
    EXPECT_EQ(Record().task_completed, Tasks().GetCount());
    EXPECT_GE(reef::GoldLedger::Run().Credited(reef::GoldAccount::kTask), 100);
    const std::string report = reef::PlayReport::RunReportJson(60);
    EXPECT_NE(report.find("\"tasks_completed\":"), std::string::npos);
    Quit();
}

}  // namespace
