// The wave reward, as the game scene builds it, over the game scene controller: the amounts and the
// milestone of each wave, every way the dialog closes, and the paying choices under a double
// press, an advertisement that is watched, one that fails, and one that ends after the close.

#include "GameSceneFixture.h"
#include "shell/MainManagerTestFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "fish/FishPool.h"
#include "rewards/ShopController.h"
#include "fish/WaveManager.h"
#include "scenes/WaveVipSceneSetup.h"
#include "shell/GoldLedger.h"

#include <array>
#include <cmath>

namespace reef::test {
namespace {

class WaveManagerTest : public MainManagerTest {
protected:
    void SetUp() override {
        MainManagerTest::SetUp();
        GoldLedger::Run().Clear();
        // The wave count comes from the pool; a pool that never wakes is enough to hold it.
        engine::GameObject* poolObject = engine::GameObject::Create("FishPool");
        poolObject->SetActive(false);
        pool = &poolObject->AddComponent<FishPool>();
        ServiceManager::AddService<FishPool>(pool);
        config->configWave.gift_small_amount = 100;
        config->configWave.increase_per_3_waves = 50;
    }
    void TearDown() override {
        ServiceManager::RemoveService<FishPool>(pool);
        MainManagerTest::TearDown();
    }

    /// The controller with the scene's wave reward template (and the VIP screen in a holder
    /// that never shows).
    void StartScene() {
        StartController();
        engine::GameObject& vipHolder = UiObject("VipHolder");
        vipHolder.SetActive(false);
        scenes::BuildWaveAndVipScreens(*main, vipHolder.transform());
        data.current_gold = 1000;
        main->UpdateGoldText(0);
    }

    /// The wave change's dialog after wave `wave`, started.
    WaveManager& Open(int wave) {
        pool->waveCount = wave;
        main->OnWaveUI();
        WaveManager* dialog = main->RatingPanel->GetComponentInChildren<WaveManager>();
        EXPECT_NE(dialog, nullptr);
        // Headless scenes have no sprites; the digits are told apart by these.
        dialog->NumberSprite.clear();
        for (engine::Sprite& s : digits) dialog->NumberSprite.push_back(&s);
        Frame();
        return *dialog;
    }

    engine::Button* ButtonOf(WaveManager& dialog, const std::string& name) {
        for (engine::Button* b : dialog.gameObject().GetComponentsInChildren<engine::Button>())
            if (b->gameObject().name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    /// The digit an image shows, or -1 when it is hidden.
    int DigitOf(const engine::Ref<engine::Image>& image) const {
        if (!image->gameObject().activeSelf()) return -1;
        for (size_t d = 0; d < digits.size(); ++d)
            if (image->sprite() == &digits[d]) return static_cast<int>(d);
        return -2;
    }
    bool DialogGone() const { return main->RatingPanel->GetComponentInChildren<WaveManager>() == nullptr; }

    FishPool* pool = nullptr;
    std::array<engine::Sprite, 10> digits;
};

TEST_F(WaveManagerTest, AmountsMilestoneAndBubbleFollowTheWave) {
    struct Case {
        int wave;
        int small;
        int milestone;
        std::array<int, 2> waveDigits;
        std::array<int, 2> milestoneDigits;
        bool bubble;
    };
    StartScene();
    for (const Case& c : {
             Case{1, 100, 3, {1, -1}, {3, -1}, true},
             Case{2, 100, 3, {2, -1}, {3, -1}, true},
             Case{3, 100, 3, {3, -1}, {3, -1}, true},
             Case{4, 150, 6, {4, -1}, {6, -1}, true},
             Case{5, 150, 6, {5, -1}, {6, -1}, true},
             Case{6, 150, 6, {6, -1}, {6, -1}, true},
             Case{7, 200, 9, {7, -1}, {9, -1}, true},
             Case{10, 250, 12, {1, 0}, {1, 2}, true},
             Case{18, 350, 18, {1, 8}, {1, 8}, true},
             Case{19, 400, 21, {1, 9}, {2, 1}, false},
             Case{0, 100, 0, {0, -1}, {0, -1}, true},
         }) {
        SCOPED_TRACE(c.wave);
        WaveManager& dialog = Open(c.wave);
        EXPECT_EQ(dialog.small_goldAmount, c.small);
        EXPECT_EQ(dialog.goldAmount, 2 * c.small);
        EXPECT_EQ(dialog.small_goldText->text(), std::to_string(c.small));
        EXPECT_EQ(dialog.goldText->text(), std::to_string(2 * c.small));
        EXPECT_EQ(WaveManager::Milestone(c.wave), c.milestone);
        EXPECT_EQ(DigitOf(dialog.FirstNumber), c.waveDigits[0]);
        EXPECT_EQ(DigitOf(dialog.SecondNumber), c.waveDigits[1]);
        EXPECT_EQ(DigitOf(dialog.FirstSmallNumber), c.milestoneDigits[0]);
        EXPECT_EQ(DigitOf(dialog.SecondSmallNumber), c.milestoneDigits[1]);
        EXPECT_EQ(dialog.DialogPanel->activeSelf(), c.bubble);
        dialog.OnClickShadow();
        Frame();
    }
}

TEST(WaveRewardAmount, StopsWhereItsDoubleStillFits) {
    EXPECT_EQ(WaveManager::SmallReward(INT_MAX, 1'000'000, 100'000), INT_MAX / 2);
    EXPECT_EQ(WaveManager::SmallReward(7, INT_MAX, INT_MAX), INT_MAX / 2);
    EXPECT_EQ(WaveManager::SmallReward(7, 100, 50), 200);
}

TEST_F(WaveManagerTest, TheDialogSpeaksTheLanguageOfTheGame) {
    StartScene();
    for (bool english : {true, false}) {
        SCOPED_TRACE(english);
        GameVariables::LANGUAGE = english ? GameVariables::ENGLISH : GameVariables::VIETNAMESE;
        WaveManager& dialog = Open(4);
        EXPECT_EQ(dialog.EnglishPanel->activeSelf(), english);
        EXPECT_EQ(dialog.VietnamesePanel->activeSelf(), !english);
        EXPECT_EQ(dialog.BubbleText->text(), english ? "Get pass        \n to increase the reward!"
                                                     : "Chơi qua        \n để tăng số tiền thưởng!");
        dialog.OnClickShadow();
        Frame();
    }
}

// Every way out: the dialog goes at once, the wave flag clears, the shop opens as the booster
// shop (which pauses again), and only a taken reward pays, exactly once.
TEST_F(WaveManagerTest, EveryCloseDestroysClearsTheFlagAndOpensTheBoosterShop) {
    struct Case {
        const char* button;
        int paid;
        const char* reason;
    };
    StartScene();
    for (const Case& c : {Case{"SmallReward", 150, "coin_by_ads"}, Case{"Video", 300, "coin_x2_by_ads"},
                          Case{"Shadow", 0, nullptr}}) {
        SCOPED_TRACE(c.button);
        analytics->lines.clear();
        main->DisableShopUI();
        Run(0.5);
        main->isBonusShop = false;
        const int gold = data.current_gold;
        const long long ledger = GoldLedger::Run().Credited(GoldAccount::kWaveReward);

        WaveManager& dialog = Open(5);
        EXPECT_TRUE(GameVariables::IS_LOAD_WAVE);
        EXPECT_TRUE(main->isPausedGame);
        ButtonOf(dialog, c.button)->Click();
        EXPECT_TRUE(dialog.IsClosed());
        EXPECT_FALSE(GameVariables::IS_LOAD_WAVE);
        EXPECT_TRUE(main->isBonusShop);
        EXPECT_TRUE(Shown(main->ShopUI));
        EXPECT_TRUE(main->isPausedGame) << "the shop pauses";
        Frame();
        EXPECT_TRUE(DialogGone());
        Run(1.0);  // nothing more arrives
        EXPECT_EQ(data.current_gold, gold + c.paid);
        EXPECT_EQ(main->TotalGold, data.current_gold);
        EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kWaveReward), ledger + c.paid);
        if (c.reason) {
            EXPECT_TRUE(analytics->Has(fmt::format("TrackEventSoftCurrency(dialog_wave, iap_buy_done, , source_coin, {}, {}, {})",
                                                   c.paid, c.reason, main->GetCurrentLevel())))
                << ::testing::PrintToString(analytics->lines);
        }
    }
}

TEST_F(WaveManagerTest, PayingChoicesPayOnceWhateverTheAdvertisementDoes) {
    struct Case {
        const char* name;
        std::function<void(WaveManager&, ScriptedAdsManager&)> play;
        int paid;
        bool open;  ///< the dialog is still up, with both choices
    };
    const Case cases[] = {
        {"plain twice", [](WaveManager& d, ScriptedAdsManager&) { d.OnClickSmallReward(); d.OnClickSmallReward(); }, 150,
         false},
        {"plain then video", [](WaveManager& d, ScriptedAdsManager&) { d.OnClickSmallReward(); d.OnClickVideo(); }, 150,
         false},
        {"video twice, watched",
         [](WaveManager& d, ScriptedAdsManager& ads) {
             d.OnClickVideo();
             d.OnClickVideo();
             ads.Finish(Ambrix::AdResult::Completed);
         },
         300, false},
        {"plain during the video",
         [](WaveManager& d, ScriptedAdsManager& ads) {
             d.OnClickVideo();
             d.OnClickSmallReward();
             d.OnClickShadow();
             ads.Finish(Ambrix::AdResult::Completed);
         },
         300, false},
        {"video cancelled", [](WaveManager& d, ScriptedAdsManager& ads) { d.OnClickVideo(); ads.Finish(Ambrix::AdResult::Canceled); },
         0, true},
        {"video fails", [](WaveManager& d, ScriptedAdsManager& ads) { d.OnClickVideo(); ads.Finish(Ambrix::AdResult::Failed); },
         0, true},
    };
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->DisableShopUI();
        Run(0.5);
        ads->hold = true;
        const int gold = data.current_gold;
        WaveManager& dialog = Open(4);
        engine::Ref<WaveManager> alive(&dialog);
        c.play(dialog, *ads);
        Run(0.5);  // the advertisement's outcome comes back through the task loop
        EXPECT_EQ(data.current_gold, gold + c.paid);
        ASSERT_EQ(alive.Get() != nullptr, c.open);
        if (c.open) {
            // Both choices are there again, and the plain one still pays.
            EXPECT_FALSE(dialog.IsWaitingForAd());
            EXPECT_TRUE(ButtonOf(dialog, "Video")->IsInteractable());
            ButtonOf(dialog, "SmallReward")->Click();
            Frame();
            EXPECT_EQ(alive.Get(), nullptr);
            EXPECT_EQ(data.current_gold, gold + 150);
        }
    }
}

// The dialog works out its amounts when it starts, the frame after it appears: a press in
// between must neither pay the empty amount nor close it.
TEST_F(WaveManagerTest, APressBeforeTheDialogHasStartedDoesNothing) {
    StartScene();
    const int gold = data.current_gold;
    pool->waveCount = 4;
    main->OnWaveUI();
    WaveManager* dialog = main->RatingPanel->GetComponentInChildren<WaveManager>();
    ASSERT_NE(dialog, nullptr);
    for (const char* button : {"SmallReward", "Video", "Shadow"}) ButtonOf(*dialog, button)->Click();
    EXPECT_FALSE(dialog->IsClosed());
    EXPECT_FALSE(dialog->IsWaitingForAd());
    Frame();
    ButtonOf(*dialog, "SmallReward")->Click();
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(data.current_gold, gold + 150);
}

TEST_F(WaveManagerTest, AnAdvertisementThatEndsAfterTheDialogClosedPaysNothing) {
    StartScene();
    ads->hold = true;
    const int gold = data.current_gold;
    WaveManager& dialog = Open(2);
    dialog.OnClickVideo();
    // The scene takes the dialog away while the advertisement plays (a scene change, say).
    engine::GameObject::Destroy(&dialog.gameObject());
    Frame();
    ads->Finish(Ambrix::AdResult::Completed);
    Run(0.5);
    EXPECT_EQ(data.current_gold, gold);
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kWaveReward), 0);
}


// The whole game scene: the dialog a wave change brings is pressed as a player presses it, and
// its close leads into the shop on the weapons tab, the booster shop.
class WaveRewardSceneTest : public GameSceneFixture {
protected:
    void Start() {
        engine::HostOptions o = Options(false, 3);
        o.mute = true;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scenes::kMainGameScene);
        for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
        ASSERT_NE(Controller(), nullptr);
        Run(0.5);
    }
    void Run(double seconds) {
        for (long long i = 0, n = std::llround(seconds * 60); i < n; ++i) m_host->StepFrame();
    }
    void Press(engine::GameObject& go) {
        const engine::Canvas* canvas = go.GetComponentInParent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const engine::Vector3 world = go.transform().position();
        const engine::Vector2 at = canvas->cameraView().WorldToDesign({world.x, world.y});
        engine::EventSystem& events = *engine::EventSystem::Current();
        events.PointerDown(at);
        m_host->StepFrame();
        events.PointerUp(at);
        m_host->StepFrame();
    }
};

TEST_F(WaveRewardSceneTest, TakingTheRewardOpensTheBoosterShopOnItsWeaponsTab) {
    Start();
    reef::MainManager& main = *Controller();
    ServiceManager::GetService<FishPool>()->waveCount = 1;
    main.OnWaveUI();
    Run(0.5);
    WaveManager* dialog = main.RatingPanel->GetComponentInChildren<WaveManager>();
    ASSERT_NE(dialog, nullptr);
    const int gold = ServiceManager::GetService<GameData>()->current_gold;
    // Taking the reward closes the dialog: its amount is read while it is still there.
    const int reward = dialog->small_goldAmount;
    engine::Transform* take = dialog->transform().Find("Panel/SmallReward");
    ASSERT_NE(take, nullptr);
    Press(take->gameObject());
    EXPECT_EQ(ServiceManager::GetService<GameData>()->current_gold, gold + reward);
    Run(0.5);
    EXPECT_EQ(main.RatingPanel->GetComponentInChildren<WaveManager>(), nullptr);
    EXPECT_TRUE(main.ShopUI->activeInHierarchy());
    EXPECT_TRUE(main.isBonusShop);
    ASSERT_TRUE(ServiceManager::ServiceAvailable<ShopController>());
    EXPECT_EQ(ServiceManager::GetService<ShopController>()->ShownTab(), ShopController::kWeaponsTab);
    Quit();
}

}  // namespace
}  // namespace reef::test
