// The lucky wheel: the resting angle to prize table at its edges, the stop lock and the slow-down,
// what a spin pays and when, the second spin behind an advertisement (its button taken on the
// first press), and the close that comes once even from the exit during the prize pause.

#include "progression/BonusRoundTestSupport.h"

#include "rewards/DiscountRotate.h"

namespace reef::test {
namespace {

struct AngleCase {
    float angle;
    int gold;
};

TEST(WheelPrizeTest, TheRestingAngleNamesThePrizeAtEveryEdgeAndForAnyTurnOfTheWheel) {
    // The prizes lie in unequal arcs that include their upper edge: up to 104 gives 100, to 141
    // gives 300, to 246 gives 150, to 346 gives 200 and the rest 400. Other angles are first
    // brought into one turn: -14 becomes 346 and pays 200, and 1280 becomes 200 and pays 150.
    const AngleCase cases[] = {
        {0, 100},      {104, 100},   {104.5f, 300}, {141, 300},   {141.01f, 150}, {246, 150},
        {246.5f, 200}, {346, 200},   {350, 400},    {359.9f, 400}, {360, 100},     {464, 100},
        {464.5f, 300}, {-10, 400},   {-14, 200},    {-360, 100},   {-720.5f, 400}, {1080 + 200, 150},
    };
    for (const AngleCase& c : cases) {
        const int index = WheelController::PrizeIndexAt(c.angle);
        // Must hold before the index is used, as a negative value cast to size_t would point far
        // outside the table.
        ASSERT_GE(index, 0);
        EXPECT_EQ(WheelController::rewardArray[static_cast<size_t>(index)], c.gold) << "at " << c.angle;
    }
    // The hard case is -1e-7: adding 360 to it as a float rounds to exactly 360, which is outside
    // the range. The result must stay below 360 even then.
    for (float angle : {-1e-7f, -0.0f, 720.0f, -359.9999f}) {
        const float z = WheelController::Normalised(angle);
        EXPECT_GE(z, 0.0f) << angle;
        EXPECT_LT(z, 360.0f) << angle;
    }
}

class WheelTest : public BonusRoundTest {
protected:
    WheelController* wheel = nullptr;
    void SetUp() override {
        BonusRoundTest::SetUp();
        StartWithBonusScreens();
        wheel = OpenWheel();
        ASSERT_NE(wheel, nullptr);
    }
    /// Spins, waits for the stop to be allowed, stops, and counts the frames the wheel turns on.
    int SpinAndStop() {
        Press(wheel->SpinButton);
        int frames = 0;
        // The same button starts and stops the wheel and is locked in between. The limit of 600
        // frames ends the wait if the lock never opens, so the test fails instead of hanging.
        while (!wheel->SpinButton->IsInteractable() && frames < 600) {
            Frame();
            ++frames;
        }
        Press(wheel->SpinButton);
        int slowing = 0;
        while (wheel->isSpinning && slowing < 600) {
            Frame();
            ++slowing;
        }
        return slowing;
    }
};

TEST_F(WheelTest, TheStopIsAllowedAfterTwoSecondsAndTheWheelSlowsToAHaltByFrames) {
    const float start = engine::Time::unscaledTime();
    Press(wheel->SpinButton);
    EXPECT_FALSE(wheel->SpinButton->IsInteractable());
    Run(1.9);
    EXPECT_FALSE(wheel->SpinButton->IsInteractable()) << "no stop within the first 2 s";
    // Clicked directly while locked, to show that the lock refuses the stop and does not keep it
    // for later.
    wheel->SpinButton->Click();  // a press now does nothing
    EXPECT_FALSE(wheel->isStopRequested);
    while (!wheel->SpinButton->IsInteractable()) Frame();
    // The wait above ends on a whole frame, so the time may differ slightly from the exact lock
    // length.
    EXPECT_NEAR(engine::Time::unscaledTime() - start, WheelController::kStopLockSeconds, 0.05f);
    EXPECT_EQ(wheel->SpinText->text(), "Stop");
    const float before = wheel->Angle();
    Press(wheel->SpinButton);
    int frames = 0;
    while (wheel->isSpinning) {
        Frame();
        ++frames;
    }
    // 6 / 0.18 is 33.3, so the speed needs 34 steps to reach zero.
    EXPECT_EQ(frames, 35) << "34 frames from -6 by 0.18 each, then the frame that reads the prize";
    EXPECT_LT(wheel->Angle(), before) << "it turned clockwise";
    EXPECT_TRUE(main->isPausedGame);
}

TEST_F(WheelTest, APrizeIsPaidAfterItsRevealAndTwoPaidSpinsCloseTheWheel) {
    SpinAndStop();
    // The expected prize is worked out from where the wheel came to rest, so the test holds for
    // any stopping angle.
    const int first = WheelController::rewardArray[static_cast<size_t>(WheelController::PrizeIndexAt(wheel->Angle()))];
    EXPECT_EQ(wheel->pendingGold(), first);
    EXPECT_FALSE(wheel->ExitButton->gameObject().activeSelf());
    // Just short of the 3 s that the reveal takes. The further 0.2 s goes past it, and the prize
    // is credited in between.
    Run(2.9);
    EXPECT_EQ(Credited(GoldAccount::kWheel), 0) << "1 s of flight and a 2 s pause first";
    Run(0.2);
    EXPECT_EQ(Credited(GoldAccount::kWheel), first);
    EXPECT_TRUE(wheel->ExitButton->gameObject().activeSelf());
    EXPECT_TRUE(wheel->PlayMoreButton->gameObject().activeSelf());
    EXPECT_FALSE(wheel->SpinButton->gameObject().activeSelf());
    EXPECT_EQ(wheel->Speed, WheelController::kSecondSpeed);

    // Held open so that the presses below happen while the advertisement is still running.
    ads->hold = true;
    Press(wheel->PlayMoreButton);
    EXPECT_FALSE(wheel->PlayMoreButton->IsInteractable()) << "taken on the first press";
    wheel->OnBtnSpin();  // a second press by any way in: no free spin
    EXPECT_FALSE(wheel->isSpinning);
    ads->Finish(Ambrix::AdResult::Completed);
    Run(0.05);
    ASSERT_TRUE(wheel->isSpinning);
    int frames = 0;
    while (!wheel->SpinButton->IsInteractable() && frames++ < 600) Frame();
    Press(wheel->SpinButton);
    frames = 0;
    while (wheel->isSpinning) {
        Frame();
        ++frames;
    }
    // 5 / 0.18 is 27.8, so 28 steps, and again one more frame to read the prize.
    EXPECT_EQ(frames, 29) << "28 frames from -5";
    const int second = wheel->pendingGold();
    Run(3.1);
    EXPECT_EQ(Credited(GoldAccount::kWheel), first + second);
    EXPECT_FALSE(main->isStartSharkBonus) << "no spins left: it closed by itself";
    EXPECT_FALSE(main->isPausedGame);
}

TEST_F(WheelTest, AFailedAdvertisementEndsTheWheelWithoutASecondSpin) {
    const auto postingsBefore = GoldLedger::Run().postings();  // a first play may have been granted gold
    SpinAndStop();
    Run(3.1);
    ads->next = Ambrix::AdResult::Failed;
    Press(wheel->PlayMoreButton);
    Run(0.05);
    EXPECT_FALSE(main->isStartSharkBonus);
    // Counts postings and not gold, so even a second posting of a small amount would show.
    EXPECT_EQ(GoldLedger::Run().postings(), postingsBefore + 1) << "the first prize alone";
}

TEST_F(WheelTest, AnExitDuringThePrizePausePaysThePrizeOnceAndTheLateCreditClosesNothing) {
    MainManager& m = *main;
    m.UpdateSharkCount(1);
    m.OnBonusSharkUI();  // a second wheel waits
    SpinAndStop();
    Run(3.1);
    // The second spin, then the exit while its prize is on show.
    Press(wheel->PlayMoreButton);
    Run(0.05);
    while (!wheel->SpinButton->IsInteractable()) Frame();
    Press(wheel->SpinButton);
    while (wheel->isSpinning) Frame();
    // Past the 1 s flight and inside the 2 s pause: the prize is won and on show but not yet
    // credited.
    Run(1.5);
    const long long before = Credited(GoldAccount::kWheel);
    const int prize = wheel->pendingGold();
    ASSERT_GT(prize, 0);
    Press(wheel->ExitButton);
    EXPECT_EQ(Credited(GoldAccount::kWheel), before + prize) << "the prize already won is paid at the exit";
    EXPECT_EQ(m.bonusSharkCount, 1);
    ASSERT_TRUE(m.isStartSharkBonus) << "the waiting wheel came up";
    // Keeps hold of the wheel now on screen, so that the checks below can tell it from a later
    // replacement.
    engine::Ref<engine::GameObject> next = m.gameBonusObject;
    // Well beyond the remaining 1.5 s, so a credit still waiting from the closed wheel would have
    // come by now.
    Run(3);
    EXPECT_EQ(Credited(GoldAccount::kWheel), before + prize) << "the delayed credit never comes";
    EXPECT_EQ(m.gameBonusObject, next);
    EXPECT_TRUE(next.Live()) << "and never closes the wheel that replaced it";
    EXPECT_EQ(m.bonusSharkCount, 1);
}

TEST_F(BonusRoundTest, TheDiscountDecorationTurnsOnGameTimeOnly) {
    StartWithBonusScreens();
    engine::GameObject* go = engine::GameObject::Create("Rays");
    go->AddComponent<DiscountRotate>();
    Run(2.0);
    // Two seconds give -50 degrees, that is 25 degrees per second clockwise.
    EXPECT_NEAR(go->transform().localRotation(), -50.0f, 0.5f);
    main->PauseGame();
    Run(2.0);
    EXPECT_NEAR(go->transform().localRotation(), -50.0f, 0.5f) << "it holds still while the game is paused";
}

}  // namespace
}  // namespace reef::test
