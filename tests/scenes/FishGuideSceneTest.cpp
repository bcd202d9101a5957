// The fish guide where players open it: from the game's pause panel, showing the cannon in use,
// and from the menu's collection panel, showing the cannon the next game starts with. Closing it
// returns to the panel it was opened from.

#include "GameSceneFixture.h"

#include "cannon/GunController.h"
#include "cannon/GunManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "fish/FishController.h"
#include "scenes/FishGuidePanel.h"
#include "scenes/MenuScene.h"
#include "shell/MenuManager.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using reef::ServiceManager;

// Runs the real game or menu scene in a host, presses the buttons by their path and compares the
// guide's figures with the cannon's. In the game the expected values come from the live
// GunController. In the menu no GunManager is registered, so they come from the record and the
// preferences the test writes before opening the panel. Both tests then close the guide and check
// that the calling panel is still active.
class FishGuideSceneTest : public GameSceneFixture {
protected:
    void Start(const std::string& scene) {
        scenes::RegisterMenuScene();
        engine::HostOptions o = Options();
        o.scene = scene;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scene);
    }
    // Steps whole frames of a sixtieth of a second, so Run(0.3) is about 18 frames.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) m_host->StepFrame();
    }
    // The path is looked up below the given root. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    static void Click(GameObject& root, const std::string& path) {
        engine::Transform* t = root.transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // Looks the guide up by name on every call. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    static scenes::FishGuideView& Guide() {
        GameObject* guide = GameObject::Find("FishGuide");
        EXPECT_NE(guide, nullptr);
        return *guide->GetComponent<scenes::FishGuideView>();
    }
};

TEST_F(FishGuideSceneTest, ThePauseGuideFollowsTheCannonInUse) {
    Start(scenes::kMainGameScene);
    for (int i = 0; i < 300 && !Controller(); ++i) m_host->StepFrame();
    reef::MainManager* main = Controller();
    ASSERT_NE(main, nullptr);
    ServiceManager::GetService<reef::GameData>()->isNoAd = true;
    auto* gun = ServiceManager::GetService<reef::GunController>();
    Run(1);
    std::vector<int> cannonsShown;
    // The first round looks at the starting cannon and the second at the one chosen after
    // resuming.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(testing::Message() << "cannon " << gun->GetGunLevel());
        main->OnBtnMenuUI();
        Run(0.3);
        Click(*main->MenuUI, "Content/Guide");
        Run(0.1);
        scenes::FishGuideView& guide = Guide();
        ASSERT_TRUE(guide.gameObject().activeInHierarchy());
        // Held as a copy, so the checks compare one reading of the guide with the live cannon.
        const reef::GuideCannon shown = guide.CurrentCannon();
        EXPECT_EQ(shown.cannon, gun->GetGunLevel());
        cannonsShown.push_back(shown.cannon);
        EXPECT_FLOAT_EQ(shown.damage, gun->GetGunDamage());
        EXPECT_EQ(shown.shotCost, gun->ShotCost());
        ASSERT_EQ(guide.Rows().size(), static_cast<size_t>(reef::GameVariables::FISH_KIND_COUNT));
        // The percentage must match the game's own catch formula, given the row's hit points and
        // the current damage.
        EXPECT_FLOAT_EQ(guide.Rows()[0].catchPercent,
                        reef::FishController::CatchChance(static_cast<float>(guide.Rows()[0].hitPoints),
                                                          gun->GetGunDamage()));

        Click(guide.gameObject(), "Panel/Close");
        EXPECT_FALSE(guide.gameObject().activeSelf());
        EXPECT_TRUE(main->MenuUI->activeSelf()) << "closing the guide goes back to the pause panel";
        Click(*main->MenuUI, "Content/Resume");
        Run(0.3);
        // The switch happens after Resume, so the next pause has to show new figures and not those
        // of the first visit.
        gun->OnBtnNextGunLevel();
        Run(0.5);
    }
    // Without this, both rounds would also pass if the cannon had never changed.
    EXPECT_NE(cannonsShown[0], cannonsShown[1]) << "the second look is at the next cannon";
}

TEST_F(FishGuideSceneTest, TheCollectionGuideShowsTheRecordsCannonWithoutRegisteringOne) {
    Start(scenes::kMenuScene);
    reef::MenuManager* menu = nullptr;
    // A registered menu may not have started yet, so the loop waits for both, for up to 600
    // frames.
    for (int i = 0; i < 600 && !menu; ++i) {
        m_host->StepFrame();
        if (ServiceManager::ServiceAvailable<reef::MenuManager>() &&
            ServiceManager::GetService<reef::MenuManager>()->IsStarted())
            menu = ServiceManager::GetService<reef::MenuManager>();
    }
    ASSERT_NE(menu, nullptr);
    // A returning player who plays cannon 3 at power 4.
    auto* record = ServiceManager::GetService<reef::GameData>();
    record->SetGamePlayedCount(3);
    // Cannon numbers count from 1 and the preference keys from 0, so cannon 3 is entry 2 below.
    record->weapon_index = 3;
    engine::PlayerPrefs::SetInt(reef::GunManager::CountKey(), reef::GunManager::kGunCount);
    for (int i = 0; i < reef::GunManager::kGunCount; ++i) {
        engine::PlayerPrefs::SetInt(reef::GunManager::Key(i, "level"), i);
        // Only entry 2 gets power 4. A guide that read a neighbouring entry would show power 1 and
        // fail.
        engine::PlayerPrefs::SetInt(reef::GunManager::Key(i, "power"), i == 2 ? 4 : 1);
        engine::PlayerPrefs::SetInt(reef::GunManager::Key(i, "speed"), 1);
        engine::PlayerPrefs::SetString(reef::GunManager::Key(i, "islock"), i < 7 ? "False" : "True");
    }

    menu->OnBtnScore();
    Run(0.3);
    Click(*menu->ScoreUI, "Panel/GuideButton");
    Run(0.1);
    scenes::FishGuideView& guide = Guide();
    ASSERT_TRUE(guide.gameObject().activeInHierarchy());
    const reef::GuideCannon shown = guide.CurrentCannon();
    EXPECT_EQ(shown.cannon, 3);
    EXPECT_EQ(shown.power, 4);
    // At power 4 the expected damage is the built-in value of entry 2 times 1.2.
    EXPECT_FLOAT_EQ(shown.damage, static_cast<float>(reef::GunManager::kBuiltInDamage[2]) * 1.2f);
    EXPECT_EQ(shown.shotCost, reef::GunController::ShotCostOf(3));
    EXPECT_FALSE(ServiceManager::ServiceAvailable<reef::GunManager>()) << "the menu has no cannon of its own";

    Click(guide.gameObject(), "Panel/Close");
    EXPECT_FALSE(guide.gameObject().activeSelf());
    EXPECT_TRUE(menu->ScoreUI->activeSelf());
}

}  // namespace
