// The cannon's firing rules, its bullets and nets, the cannon buttons and the laser cycle, run
// in a built scene with fixed frames.

#include "CannonTestSupport.h"

#include "engine/app/FakeWallClock.h"
#include "data/DateTime.h"
#include "progression/TaskManager.h"

#include "cannon/VipMemberManager.h"
#include "engine/ui/Text.h"
#include "rewards/DialogManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/NullAudioManager.h"
#include "sdk/ads/AdmobManager.h"
#include "sdk/ads/NullAdsManager.h"
#include "sdk/analytics/NullAnalyticsManager.h"

#include <cmath>

namespace reef {
class TaskManager;
}  // namespace reef

namespace reef::cannontest {
namespace {

using engine::Vector2;
using engine::Vector3;

// A test first sets up data, config and, where notices matter, WatchDialogs, then starts the scene
// with StartWithGold and plays it with Tap and Run. Shots() tells whether a bullet was fired and
// TotalGold what it cost, so a refused tap shows as both standing still.
class GunControllerTest : public CannonFixture {
protected:
    /// The scene's dialog box, with just the parts the cannon's notices use.
    void WatchDialogs() {
        engine::WakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("DialogManager");
        dialog = &go->AddComponent<DialogManager>();
        engine::GameObject* panel = engine::GameObject::Create("DialogPanel", &go->transform());
        panel->SetActive(false);
        dialog->DialogPanel = panel;
        dialog->OldNotEnoughText = &engine::GameObject::Create("OldNotEnoughText", &panel->transform())->AddComponent<engine::Text>();
    }
    // The gold goes into the player data before the scene starts, so that TotalGold begins from
    // it: with 100, one shot of cannon 1 leaves both at 99.
    void StartWithGold(int gold) {
        data.current_gold = gold;
        StartScene();
    }
    // This is also false when WatchDialogs was not called, so a test that expects no dialog has to
    // call it first for the check to mean anything.
    bool DialogShown() const { return dialog && dialog->IsShowing(); }
    DialogManager* dialog = nullptr;
};

TEST_F(GunControllerTest, ShotChargesFliesToTheTapAndItsNetCatchesOnceOpen) {
    StartWithGold(100);
    TouchRecorder& fish = Fish({3, 1});
    Tap({3, 1});

    EXPECT_EQ(main->TotalGold, 99);
    EXPECT_EQ(data.current_gold, 99);
    EXPECT_EQ(gameAnalytics->GunValue()[0][0], 1);  // the last cost
    EXPECT_EQ(Shots(), 1);
    BulletController* bullet = BulletOut();
    ASSERT_NE(bullet, nullptr);
    const Vector3 muzzle = gun->GunHead->transform().position();
    // The bullet's rotation is the aim angle less 90 degrees: a shot with an aim angle of 90
    // leaves it unrotated.
    EXPECT_NEAR(bullet->transform().rotation(), GunController::AimAngle(muzzle, {3, 1, 0}) - 90, 0.5);

    // Flying: the net is shut and the fish untouched until the bullet arrives.
    int frames = 0;
    while (!bullet->IsNetOpen() && frames++ < 120) Frame();
    // The wait gives up after 120 frames, so a bullet that never arrives fails here instead of
    // hanging the test.
    ASSERT_TRUE(bullet->IsNetOpen());
    EXPECT_NEAR(bullet->transform().position().x, 3, 1e-3);
    EXPECT_NEAR(bullet->transform().position().y, 1, 1e-3);
    // The times add up from the arrival: nothing is caught at 0.2 s, the fish is caught by 0.35 s,
    // and by 0.55 s the bullet is inactive and ready for another shot.
    Run(0.2);
    EXPECT_TRUE(fish.tags.empty()) << "the net catches only once it has opened";
    Run(0.15);
    EXPECT_EQ(fish.tags, std::vector<std::string>{"Bullet"});

    Run(0.2);
    EXPECT_TRUE(bullet->GetBoolReady());
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    // The net stayed over the fish for the rest of its life, yet touched it a single time.
    EXPECT_EQ(fish.tags.size(), 1u);
}

TEST_F(GunControllerTest, ShotsAreSpacedByTheFireRateAndAHeldPointerFiresOnce) {
    StartWithGold(100);
    Tap({2, 0});
    Tap({2, 0});  // 2 frames later: within 0.1 s
    EXPECT_EQ(Shots(), 1);
    // Once the 0.1 s have gone by, the same tap is accepted, so it was the spacing that refused
    // the one before.
    Run(0.1);
    Tap({2, 0});
    EXPECT_EQ(Shots(), 2);

    Run(0.2);
    engine::Input::BeginFrame();
    // The pointer goes down and no release follows, unlike two separate taps. Half a second is
    // room for several shots at this fire rate, but the count rises only from 2 to 3.
    engine::Input::PointerDown(ScreenOf({-2, 0}));
    m_engine.Step(kFrame);
    Run(0.5);  // held down
    EXPECT_EQ(Shots(), 3);
    EXPECT_EQ(main->TotalGold, 97);
}

TEST_F(GunControllerTest, TapOverTheInterfaceFiresNothing) {
    StartWithGold(100);
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Button", &canvas->transform());
    engine::RectTransform::Of(*go)->SetSizeDelta({200, 200});
    // The canvas has 108 units to one world unit here: 540 / 108 = 5 and 216 / 108 = 2. The button
    // reaches 100 units, not quite one world unit, to each side.
    engine::RectTransform::Of(*go)->SetAnchoredPosition({540, 216});  // world (5, 2)
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    Frame();
    Tap({5, 2});
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(main->TotalGold, 100);
    Run(0.1);
    // The mirrored point is clear of the button, and the shot there proves that the cannon was
    // able to fire all along.
    Tap({-5, 2});
    EXPECT_EQ(Shots(), 1);
}

TEST_F(GunControllerTest, TooLittleGoldForTheShotsRealCostShowsTheDialogAndNeverGoesBelowZero) {
    WatchDialogs();
    // A cannon 1 shot that costs 5: the gold is compared with the cost, not the cannon number.
    config->configWeapon.goldCost[0] = 5;
    // 7 pays for one shot of 5 and leaves 2. That is more than the cannon number 1 but less than
    // the cost, so the second tap is refused only if the cost is what counts.
    StartWithGold(7);
    Tap({1, 1});
    EXPECT_EQ(main->TotalGold, 2);
    // This waits out the fire rate, so that the second tap is refused for the gold and not for
    // coming too soon.
    Run(0.1);
    Tap({1, 1});
    EXPECT_EQ(main->TotalGold, 2);
    EXPECT_EQ(Shots(), 1);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(dialog->kind(), GunController::kDialogNotEnoughGold);
}

TEST_F(GunControllerTest, NotEnoughGoldDialogFollowsTheSwitchAndTheLanguage) {
    WatchDialogs();
    // With the switch at 0 the older notice is used, which has its own text object and its own
    // kind.
    config->configDialog.dialog_not_enough_enabled = 0;
    GameVariables::LANGUAGE = GameVariables::VIETNAMESE;
    StartWithGold(0);
    Tap({1, 1});
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(dialog->OldNotEnoughText->text(), "Không đủ xu");
    EXPECT_EQ(dialog->kind(), GunController::kDialogOldNotEnough);
    EXPECT_EQ(main->TotalGold, 0);
}

// One state of the tutorial and whether a shot must be paid for in it. The step number alone does
// not decide: step 0 is charged both when the tutorial is done and when it is switched off.
struct TutorialCase {
    const char* what;
    int tutorialState;
    bool doneTutorial;
    int tutorialEnabled;
    bool charged;
};

// GoogleTest finds this by its parameter type and prints the description instead of the raw bytes
// of the struct.
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.what; }

class TutorialGateTest : public GunControllerTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialGateTest, ShotsAreFreeOnlyWhileTheTutorialRunsUpToStepNine) {
    const TutorialCase& c = GetParam();
    WatchDialogs();
    data.level = 1;
    data.tutorial_state = c.tutorialState;
    data.isDoneTutorial = c.doneTutorial;
    config->configFish.IsTutorialEnabled = c.tutorialEnabled;
    // Zero gold separates the two outcomes: a free shot still leaves the cannon, while a charged
    // one is refused with a dialog.
    StartWithGold(0);
    Tap({1, 1});
    if (c.charged) {
        // With no gold the shot is refused, as for any player past the tutorial.
        EXPECT_EQ(Shots(), 0);
        EXPECT_TRUE(DialogShown());
    } else {
        EXPECT_EQ(Shots(), 1);
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(main->TotalGold, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialGateTest,
                         ::testing::Values(TutorialCase{"shooting step", 1, false, 1, false},
                                           TutorialCase{"last free step", 9, false, 1, false},
                                           TutorialCase{"after the gold step", 10, false, 1, true},
                                           TutorialCase{"finished with the step left at 0", 0, true, 1, true},
                                           TutorialCase{"switched off with the step left at 0", 0, false, 0, true}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "shooting step" becomes "shooting_step". The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Cannon 7 costs a VIP 6 instead of 7, and cannon 6 costs 6 either way, so the discount has to
// begin exactly at 7.
TEST_F(GunControllerTest, VipPaysOneGoldLessForShotsOfSevenOrMore) {
    struct Case {
        int previousPresses;  // from cannon 1: 1 -> 7, 2 -> 6
        bool vip;
        int cost;
    };
    const Case cases[] = {{1, true, 6}, {1, false, 7}, {2, true, 6}, {2, false, 6}};
    VipMemberManager vip;
    ServiceManager::AddService<VipMemberManager>(&vip);
    StartWithGold(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "presses " << c.previousPresses << " vip " << c.vip);
        data.isHaveVip = c.vip;
        // Each case starts from cannon 1, because the presses are counted from there. The pause
        // after a press lets the change finish, as a press during it is ignored.
        while (gun->gunLevel != 1) {
            gun->OnBtnNextGunLevel();
            Run(0.25);
        }
        for (int i = 0; i < c.previousPresses; ++i) {
            gun->OnBtnPreviousGunLevel();
            Run(0.25);
        }
        const int before = main->TotalGold;
        Tap({-3, 2});
        EXPECT_EQ(before - main->TotalGold, c.cost);
        // The shot gets time to end before the next case changes the cannon.
        Run(1.5);
    }
}

TEST_F(GunControllerTest, WithEveryBulletOutATapCostsNothing) {
    data.current_gold = 100;
    BuildScene();
    // The scene is built and run in separate steps here, instead of through StartWithGold, so that
    // the bullet count is set before the first frame.
    gun->BulletAmount = 1;
    Run(0.5);
    Tap({8, 4.5f});  // a long flight
    // The fire rate allows a shot again by now while the first bullet is still on its way, so the
    // lack of a bullet is what stops the second tap. The price must not be taken for it.
    Run(0.1);
    Tap({-8, 4.5f});
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(main->TotalGold, 99);
}

// With the target on the muzzle there is no distance to fly, so the net must be open straight
// after the tap, with no further time run.
TEST_F(GunControllerTest, TapAtTheMuzzleOpensTheNetThereAtOnce) {
    StartWithGold(100);
    const Vector3 muzzle = gun->GunHead->transform().position();
    Tap({muzzle.x, muzzle.y});
    BulletController* bullet = BulletOut();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->IsNetOpen());
    EXPECT_NEAR(bullet->transform().position().x, muzzle.x, 0.0025);
    EXPECT_NEAR(bullet->transform().position().y, muzzle.y, 0.0025);
}

TEST_F(GunControllerTest, BonusModeMarksTheFlyingBullet) {
    StartWithGold(100);
    gun->SetBonus(true);
    Tap({6, 3});
    BulletController* bullet = BulletOut();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->ParticleBonus->activeSelf());
    Run(1.5);
    // By now the shot is over, and the marker must be off again so that it does not stay on a
    // bullet used for a later shot.
    EXPECT_FALSE(bullet->ParticleBonus->activeSelf());
}

TEST_F(GunControllerTest, CannonButtonsWrapAndWaitForTheChange) {
    StartWithGold(100);
    // The wrapping below rests on this: one step back from cannon 1 leads to 7, and one step on
    // from 7 leads to 1.
    ASSERT_EQ(gun->maxLevel, 7);
    gun->OnBtnPreviousGunLevel();
    EXPECT_EQ(gun->gunLevel, 7);
    EXPECT_NEAR(gun->GetGunDamage(), 32 * 1.05f, 1e-4);
    gun->OnBtnNextGunLevel();  // during the change animation
    EXPECT_EQ(gun->gunLevel, 7);
    Run(0.25);
    gun->OnBtnNextGunLevel();
    EXPECT_EQ(gun->gunLevel, 1);
    Run(0.25);
    gun->OnBtnNextGunLevel();
    EXPECT_EQ(gun->gunLevel, 2);
    Run(0.25);
    // The dip of the change animation always ends where the cannon rests.
    EXPECT_NEAR(gun->transform().position().y, -5, 1e-4);
    // The buttons are the scene's: pressing one steps the cannon as well.
    scene.changeGunButtons[0]->Click();
    // The first of the two buttons steps back, here from cannon 2 to 1.
    EXPECT_EQ(gun->gunLevel, 1);
}

// Adds a task list to the scene so that laser shots can be counted, and Arm, which brings the
// laser up ready to fire. StartWithGold has to come before Arm, since the cannon must be running
// by then.
class LaserTest : public GunControllerTest {
protected:
    // Mid-day on a fixed date, so the task list's daily reset cannot fall inside the test.
    engine::FakeWallClock clock;

    void SetUp() override {
        GunControllerTest::SetUp();
        // A task pair with a laser task, restored by the task list when it starts.
        data.last_online_date = DateTime::Now();
        // Both entries are stored before the task list is created, so that it finds them when it
        // starts. The laser task goes into entry 0, the one LaserShotsCounted reads.
        for (int entry = 0; entry < 2; ++entry) {
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 0), 100);
            engine::PlayerPrefs::SetInt(TaskManager::Key(entry, 1), entry == 0 ? TaskManager::kTaskLaser : 0);
        }
        tasks = &engine::GameObject::Create("TaskManager")->AddComponent<TaskManager>();
    }
    int LaserShotsCounted() const { return tasks->GetTask()[0].CurrentProgress; }
    /// Arms the laser and waits until it is up. The bar-reset hook is replaced here, after the
    /// scene controller has woken and filled the real one.
    void Arm() {
        // Counting the calls shows that the power bar is reset by the shot and not by the arming.
        CannonLinks::Get().resetBarPower = [this](MainManager&) { ++barResets; };
        gun->ChangeLaserGun(true);
        // This looks into the middle of the change, when neither the cannon nor its buttons may
        // respond. The 1.2 s that follow bring the laser up and enable the cannon again.
        Run(0.1);
        EXPECT_TRUE(gun->isDisable);
        EXPECT_FALSE(scene.changeGunButtons[0]->interactable());
        Run(1.2);
    }
    TaskManager* tasks = nullptr;
    int barResets = 0;
};

TEST_F(LaserTest, ArmedLaserKillsWhatItsBeamTouchesAndGivesTheCannonBack) {
    StartWithGold(100);
    // The resting place is noted before the laser moves the body away, to compare with after the
    // return.
    const engine::Vector2 bodyRest = gun->gunPos;
    // This fish lies on the way to the tap at (0, 3), the other well to the side, so only the
    // first may be touched.
    TouchRecorder& onBeam = Fish({0, 2});
    TouchRecorder& aside = Fish({6, -1});
    Arm();
    ASSERT_TRUE(gun->isLaserOn);
    EXPECT_FALSE(gun->isDisable);
    EXPECT_FALSE(gun->GunBody->activeSelf());
    EXPECT_TRUE(gun->LaserGun->activeSelf());
    EXPECT_NEAR(gun->LaserGun->transform().position().y, gun->offsetLaserPosition.y, 1e-3);

    Tap({0, 3});
    EXPECT_EQ(barResets, 1);
    EXPECT_EQ(LaserShotsCounted(), 1);
    EXPECT_EQ(Shots(), 0) << "the laser is not a bullet shot";
    EXPECT_EQ(main->TotalGold, 100);
    EXPECT_TRUE(gun->isDisable);
    EXPECT_TRUE(gun->LaserCollider->enabled());
    EXPECT_EQ(onBeam.tags, std::vector<std::string>{"LaserGun"});
    EXPECT_TRUE(aside.tags.empty());

    // The stages end one after the other, counted from the shot: the beam stops catching by 1.6 s,
    // is out of sight by 3.7 s, and the cannon is back by 5.9 s.
    Run(1.6);
    EXPECT_FALSE(gun->LaserCollider->enabled());
    Run(2.1);  // the fade
    EXPECT_FALSE(gun->LaserRay->gameObject().activeSelf());
    Run(2.2);  // the return, unscaled
    EXPECT_FALSE(gun->isLaserOn);
    EXPECT_FALSE(gun->isDisable);
    EXPECT_TRUE(gun->GunBody->activeSelf());
    EXPECT_FALSE(gun->LaserGun->activeSelf());
    EXPECT_NEAR(gun->GunBody->transform().localPosition().x, bodyRest.x, 1e-3);
    EXPECT_NEAR(gun->GunBody->transform().localPosition().y, bodyRest.y, 1e-3);
    EXPECT_TRUE(scene.changeGunButtons[0]->interactable());
    // The beam was on the fish for a good while but touched it once.
    EXPECT_EQ(onBeam.tags.size(), 1u);

    // Back to bullets.
    Tap({2, 2});
    // The first real bullet of this test, as the laser shot left the count at 0.
    EXPECT_EQ(Shots(), 1);
}

// The second call must leave the armed laser as it was: still on, and still able to fire.
TEST_F(LaserTest, ArmingTwiceIsRefused) {
    StartWithGold(100);
    Arm();
    gun->ChangeLaserGun(true);
    EXPECT_TRUE(m_log.Contains("armed already"));
    EXPECT_TRUE(gun->isLaserOn);
    EXPECT_FALSE(gun->isDisable);
}

// The parameter tells whether the player is VIP.
class LaserAdTest : public LaserTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LaserAdTest, ReturnGoesThroughTheInterstitialUnlessThePlayerIsVip) {
    const bool vip = GetParam();
    // The ad policy over an ads manager that never fills: the error callback brings the cannon back.
    AdmobManager admob(std::make_shared<Ambrix::NullAnalyticsManager>(),
                       std::make_shared<Ambrix::NullAdsManager>(std::make_shared<Ambrix::NullAnalyticsManager>(),
                                                                std::make_shared<Ambrix::NullAudioManager>()));
    ServiceManager::AddService<AdmobManager>(&admob);
    config->configAd.interstitial_laser = 1;
    data.isHaveVip = vip;
    StartWithGold(100);
    Arm();
    // Events from the start and the arming are dropped, so an ad request found below belongs to
    // the shot or the return.
    analytics->events.clear();
    Tap({0, 3});
    // Longer than the 5.9 s of the plain cycle, which leaves time for the ad request to fail and
    // hand the cannon back.
    Run(8);
    EXPECT_FALSE(gun->isLaserOn);
    EXPECT_FALSE(gun->isDisable);
    EXPECT_TRUE(gun->GunBody->activeSelf());
    bool asked = false;
    for (const Reported& r : analytics->Named("track_ad")) asked = asked || r.Has("category=scene_game");
    // The cannon comes back for both players; the difference is that an ad is requested only for
    // the one who is not VIP.
    EXPECT_EQ(asked, !vip);
    // The service was registered by the address of a local object, so it has to be taken out
    // before that object goes out of scope.
    ServiceManager::RemoveService<AdmobManager>(&admob);
}

INSTANTIATE_TEST_SUITE_P(Players, LaserAdTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Vip" : "NotVip"; });

}  // namespace
}  // namespace reef::cannontest
