// The treasure pick (its shuffle, when the chests open to a press, what each pick pays, the second
// pick behind an advertisement), the golden time (arrival, doubling, restarts, its end) and the
// controller's bonus queue with real screens, run headless at 60 Hz on a bare engine.

#include "progression/BonusRoundTestSupport.h"

#include "cannon/GunController.h"
#include "fish/FishLinks.h"
#include "shell/PlayReport.h"

#include <algorithm>
#include <array>

namespace reef::test {
namespace {

using Treasure = BonusMermaidManager;

// ---- the treasure pick -------------------------------------------------------------------------

TEST_F(BonusRoundTest, TheChestsOpenToAPressOnlyAtTheFourteenthSwapAndStayAPermutationOfTheSlots) {
    StartWithBonusScreens();
    Treasure* pick = OpenTreasure();
    ASSERT_NE(pick, nullptr);
    // Real time, since game time stands still during the pause. It is read one frame after the
    // screen was asked for, hence the tolerance of two frames on the swap times below.
    const float start = engine::Time::unscaledTime();
    ASSERT_TRUE(main->isPausedGame);

    std::vector<float> swapTimes;
    int seen = 0;
    float clickableAt = -1;
    while (engine::Time::unscaledTime() - start < 7.0f) {
        Frame();
        const float t = engine::Time::unscaledTime() - start;
        // Adds one entry per swap, so several swaps within one frame would each be recorded with
        // that frame's time.
        for (; seen < pick->swapsMade(); ++seen) swapTimes.push_back(t);
        const bool anyPressable = std::any_of(pick->Chests.begin(), pick->Chests.end(),
                                              [](const auto& c) { return c->IsInteractable(); });
        if (anyPressable && clickableAt < 0) clickableAt = t;
        // Once a chest can be pressed, its look is no longer checked.
        if (anyPressable) continue;
        const engine::Sprite* look = pick->Chests[0]->GetComponent<engine::Image>()->sprite();
        // The looks change at 2.5 s; the stretch from 2.4 to 2.6 s is left unchecked so that frame
        // rounding can't decide the result.
        if (t < 2.4f) {
            EXPECT_EQ(look, pick->bestTreasureIndex == 0 ? &kBestLook : &kOpenLook) << "shown open first, at " << t;
        } else if (t > 2.6f) {
            EXPECT_EQ(look, &kClosedLook) << "closed from 2.5 s, at " << t;
        }
    }
    ASSERT_EQ(swapTimes.size(), static_cast<size_t>(Treasure::kSwapCount));
    constexpr float kFrameTime = 1.0f / 60.0f;
    EXPECT_NEAR(swapTimes.front(), Treasure::kFirstSwap, 2 * kFrameTime);
    // Fourteen swaps have thirteen periods between them.
    EXPECT_NEAR(swapTimes.back(), Treasure::kFirstSwap + 13 * Treasure::kSwapPeriod, 2 * kFrameTime);
    // Exact equality holds because both values are copies of the same t, taken in the same frame.
    EXPECT_EQ(clickableAt, swapTimes.back()) << "pressable in the frame of the last swap, not before";
    EXPECT_TRUE(main->isPausedGame) << "the whole shuffle runs on real time while the game is paused";

    std::array<int, 4> slots{};
    for (int i = 0; i < 4; ++i) slots[static_cast<size_t>(i)] = pick->SlotOf(i);
    std::sort(slots.begin(), slots.end());
    // Sorted, the slots must be 0 to 3, so no two chests share one and none is left empty.
    EXPECT_EQ(slots, (std::array<int, 4>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pick->Chests[static_cast<size_t>(i)]->transform().position().x, 2.0f * static_cast<float>(pick->SlotOf(i)))
            << "chest " << i << " rests exactly on its slot";
}

// best picks the chest with the treasure or its neighbour; gold is what that pick must pay.
struct PickCase {
    const char* name;
    bool best;
    int gold;
};

TEST_F(BonusRoundTest, APickPaysThreeHundredForTheBestChestAndOneHundredForAnyOtherAfterItsReveal) {
    for (const PickCase& c : {PickCase{"best", true, 300}, PickCase{"other", false, 100}}) {
        SCOPED_TRACE(c.name);
        // Both cases run on one controller, the second in a new round. That is why the ledger is
        // cleared and the balance read again on each pass.
        if (!main) StartWithBonusScreens();
        GoldLedger::Run().Clear();
        const int goldBefore = data.current_gold;
        Treasure* pick = OpenTreasure();
        ASSERT_NE(pick, nullptr);
        // Long enough for the last swap to be over and the chests to accept a press.
        Run(6.2);
        // The next index, wrapping round: a best chest of 3 gives 0.
        const int chest = c.best ? pick->bestTreasureIndex : (pick->bestTreasureIndex + 1) % 4;
        Press(pick->Chests[static_cast<size_t>(chest)]);
        EXPECT_EQ(pick->rewardLeft, 1);
        for (const auto& other : pick->Chests) EXPECT_FALSE(other->IsInteractable()) << "one pick at a time";
        // Halfway through the 3 s wait the reveal is still running, so the balance must not have
        // moved; the second half takes it past the payment.
        Run(1.5);
        EXPECT_EQ(data.current_gold, goldBefore) << "paid when the reveal ends, not before";
        Run(1.5);
        EXPECT_EQ(data.current_gold, goldBefore + c.gold);
        EXPECT_EQ(Credited(GoldAccount::kTreasure), c.gold);
        EXPECT_TRUE(pick->ExitButton->gameObject().activeSelf());
        EXPECT_TRUE(pick->PlayMoreButton->gameObject().activeSelf());
        Press(pick->ExitButton);
        Frame();
        EXPECT_FALSE(main->isStartMermaidBonus);
        EXPECT_FALSE(main->isPausedGame);
    }
}

TEST_F(BonusRoundTest, TheSecondPickFollowsAWatchedAdvertisementAmongTheOtherThreeChestsAndThenCloses) {
    StartWithBonusScreens();
    Treasure* pick = OpenTreasure();
    Run(6.2);
    const int best = pick->bestTreasureIndex;
    // Deliberately not the best chest, so 300 is still there to be won by the second pick.
    const int first = (best + 1) % 4;
    const engine::Vector3 bestAt = pick->Chests[static_cast<size_t>(best)]->transform().position();
    Press(pick->Chests[static_cast<size_t>(first)]);
    Run(3.2);

    // Holds the advertisement open until Finish is called, which leaves time to look at the button
    // in between.
    ads->hold = true;
    Press(pick->PlayMoreButton);
    EXPECT_FALSE(pick->PlayMoreButton->IsInteractable()) << "pressed once, until the advertisement ends";
    ads->Finish(Ambrix::AdResult::Completed);
    Run(0.1);
    EXPECT_FALSE(pick->PlayMoreButton->gameObject().activeSelf());
    EXPECT_FALSE(pick->Chests[static_cast<size_t>(first)]->IsInteractable()) << "the picked chest stays out";
    EXPECT_TRUE(pick->Chests[static_cast<size_t>(first)]->GetComponent<engine::Image>()->grey());
    EXPECT_EQ(pick->Chests[static_cast<size_t>(best)]->transform().position(), bestAt) << "no new shuffle";
    for (int i = 0; i < 4; ++i)
        if (i != first) {
            EXPECT_TRUE(pick->Chests[static_cast<size_t>(i)]->IsInteractable()) << i;
        }

    Press(pick->Chests[static_cast<size_t>(best)]);
    // No exit is pressed here; the end of the second reveal alone has to pay and close the round.
    Run(3.2);
    EXPECT_EQ(Credited(GoldAccount::kTreasure), 100 + 300);
    EXPECT_FALSE(main->isStartMermaidBonus) << "no picks left: the round closed by itself";
    EXPECT_FALSE(main->isPausedGame);
}

// Leaving early must neither lose the prize nor pay it twice, although both the exit and the
// reveal could lead to a payment.
TEST_F(BonusRoundTest, AnExitDuringTheSecondRevealStillPaysTheChestWon) {
    StartWithBonusScreens();
    Treasure* pick = OpenTreasure();
    ASSERT_NE(pick, nullptr);
    Run(6.2);
    const int best = pick->bestTreasureIndex;
    const int first = (best + 1) % 4;
    Press(pick->Chests[static_cast<size_t>(first)]);
    Run(3.2);
    // Without hold the advertisement ends by itself, and the short run after it is enough to open
    // the second pick.
    Press(pick->PlayMoreButton);
    Run(0.1);
    Press(pick->Chests[static_cast<size_t>(best)]);
    Run(0.3);  // the best chest is still flying in
    ASSERT_TRUE(pick->ExitButton->gameObject().activeInHierarchy());
    Press(pick->ExitButton);
    // Waits as long as a full reveal would have taken, so that a second payment for the same chest
    // would show up in the sum.
    Run(3.2);
    EXPECT_EQ(Credited(GoldAccount::kTreasure), 100 + 300) << "both chests, each once";
    EXPECT_FALSE(main->isStartMermaidBonus);
}

TEST_F(BonusRoundTest, AFailedAdvertisementEndsTheRoundWithoutASecondPick) {
    StartWithBonusScreens();
    Treasure* pick = OpenTreasure();
    ASSERT_NE(pick, nullptr);
    Run(6.2);
    // Chest 0 may or may not be the best one, so the expected sum is asked for instead of written
    // as 100 or 300.
    const int firstPick = pick->GoldOf(0);  // read now: the round is gone once it ends
    Press(pick->Chests[0]);
    Run(3.2);
    ads->next = Ambrix::AdResult::Failed;
    Press(pick->PlayMoreButton);
    Run(0.1);
    EXPECT_FALSE(main->isStartMermaidBonus);
    // The failure costs only the second pick; what the first one paid stays in the ledger.
    EXPECT_EQ(Credited(GoldAccount::kTreasure), firstPick);
}

// ---- the bonus queue ---------------------------------------------------------------------------

TEST_F(BonusRoundTest, AnExitDuringAPendingAdvertisementThenItsFailureClosesOnceAndKeepsTheQueuedWheel) {
    MainManager& m = StartWithBonusScreens();
    Treasure* pick = OpenTreasure();
    m.UpdateSharkCount(1);
    m.OnBonusSharkUI();  // caught meanwhile: it waits
    m.UpdateMermaidCount(1);
    m.OnBonusMermaidUI();  // and a second mermaid
    // The count includes the round on display: one showing and one waiting.
    ASSERT_EQ(m.bonusMermaidCount, 2);
    Run(6.2);
    Press(pick->Chests[0]);
    Run(3.2);

    ads->hold = true;
    Press(pick->PlayMoreButton);
    // Kept to name the first screen in a later close call, when the controller already shows
    // another.
    const engine::GameObject* first = m.gameBonusObject.Get();
    Press(pick->ExitButton);  // the player leaves while the advertisement is on its way
    EXPECT_EQ(m.bonusMermaidCount, 1);
    // A close names the screen it is meant for. With the second pick on display this one no longer
    // matches, so it must not take another round off the count.
    m.OnCloseBonusMermaidUI(first);  // its close arriving a second time, as a late callback would
    EXPECT_EQ(m.bonusMermaidCount, 1);
    EXPECT_TRUE(m.isStartMermaidBonus) << "the second treasure pick came up";
    engine::Ref<engine::GameObject> second = m.gameBonusObject;
    // The result belongs to the first screen's advertisement and arrives with the second screen
    // up.
    ads->Finish(Ambrix::AdResult::Failed);
    Run(0.2);
    EXPECT_EQ(m.gameBonusObject, second) << "the late failure did not close the screen that replaced it";
    EXPECT_TRUE(second.Live());
    EXPECT_EQ(m.bonusMermaidCount, 1);
    EXPECT_EQ(m.bonusSharkCount, 1);

    // The wheel was asked for before the second mermaid, yet comes up after it: waiting treasure
    // picks go first.
    Screen<Treasure>()->OnCloseBonus();
    EXPECT_TRUE(m.isStartSharkBonus) << "then the queued wheel";
    EXPECT_EQ(m.bonusMermaidCount, 0);
    m.OnCloseBonusSharkUI();
    // With nothing left to close, the counts must stay at 0 and not go negative.
    m.OnCloseBonusSharkUI();  // a second close with nothing on screen
    m.OnCloseBonusMermaidUI();
    EXPECT_EQ(m.bonusSharkCount, 0);
    EXPECT_EQ(m.bonusMermaidCount, 0);
    EXPECT_FALSE(m.isPausedGame);
    // Rounds are reported once per screen shown; the repeated closes add nothing.
    EXPECT_EQ(PlayReport::Run().bonusRounds().at(BonusRound::kTreasurePick), 2);
    EXPECT_EQ(PlayReport::Run().bonusRounds().at(BonusRound::kLuckyWheel), 1);
}

// ---- the golden time ---------------------------------------------------------------------------

class GoldenTimeTest : public BonusRoundTest {
protected:
    // The golden time shows itself through the gun's isHaveBonus, so a gun is added to the scene.
    // A frame passes before it is expected in ServiceManager.
    void SetUp() override {
        BonusRoundTest::SetUp();
        StartWithBonusScreens();
        gunObject = engine::GameObject::Create("Gun");
        gun = &gunObject->AddComponent<GunController>();
        Frame();
        ASSERT_EQ(ServiceManager::GetService<GunController>(), gun);
    }
    BonusMarlinManager* Golden() const {
        // The golden time has its own slot in the controller, apart from gameBonusObject, so
        // Screen would not find it. Null once its object is gone.
        engine::GameObject* g = main->marlinBonusObject.Live();
        return g ? g->GetComponent<BonusMarlinManager>() : nullptr;
    }
    /// Runs until the count-down has arrived in the HUD (at most 10 s).
    void UntilArrived() {
        // 600 frames at 60 Hz are the 10 s. The loop also stops if the object disappears, and the
        // assertion then reports it.
        for (int i = 0; i < 600 && Golden() && !Golden()->HasArrived(); ++i) Frame();
        ASSERT_TRUE(Golden() && Golden()->HasArrived());
    }
    engine::GameObject* gunObject = nullptr;
    GunController* gun = nullptr;
};

TEST_F(GoldenTimeTest, OnArrivalCatchesPayDoubleForTwentySecondsAndTheDoubledHalfIsBookedApart) {
    main->OnBonusMarlinUI();
    Frame();
    EXPECT_FALSE(gun->isHaveBonus) << "not during the banner";
    UntilArrived();
    EXPECT_TRUE(gun->isHaveBonus);
    CountDownManager* count = ServiceManager::GetService<CountDownManager>();
    EXPECT_EQ(count->firstChar + count->secondChar, "20");

    // A catch worth 15 pays 30 in golden time: 15 for the catch, 15 for the golden time.
    GoldLedger::Run().Clear();
    // The amount passed in is already doubled. During golden time it is split, 30 into 15 and 15;
    // after the end the same call books all 30 as catch.
    reef::Links().updateGoldText(30);
    EXPECT_EQ(Credited(GoldAccount::kCatch), 15);
    EXPECT_EQ(Credited(GoldAccount::kGoldenTime), 15);

    // 18.9 s of the 20 are gone, so 1.1 s remain and the display reads 01. The next 1.2 s bring
    // the total to 20.1 s, just past the end.
    Run(18.9);
    EXPECT_TRUE(gun->isHaveBonus);
    EXPECT_EQ(count->firstChar + count->secondChar, "01");
    Run(1.2);
    EXPECT_FALSE(gun->isHaveBonus);
    EXPECT_FALSE(main->GetIsPlayMarlin());
    // The service is gone one frame after the bonus ends, not in the same step.
    Frame();
    EXPECT_FALSE(ServiceManager::ServiceAvailable<CountDownManager>()) << "it leaves with its object";
    GoldLedger::Run().Clear();
    reef::Links().updateGoldText(30);
    EXPECT_EQ(Credited(GoldAccount::kCatch), 30);
}

TEST_F(GoldenTimeTest, AMarlinFiveSecondsBeforeTheEndRestartsItAtTwentyWithoutAGap) {
    main->OnBonusMarlinUI();
    UntilArrived();
    Run(15);
    CountDownManager* count = ServiceManager::GetService<CountDownManager>();
    // 5 s are left at this point. A restart ends 20 s from here, while adding to the rest would
    // give 25 s; the checks at 19.5 and 20.1 s tell the two apart.
    count->MoreCountDown();
    EXPECT_EQ(count->currentSecond, 20);
    Run(19.5);
    EXPECT_TRUE(gun->isHaveBonus) << "20 s from the restart, not what was left plus 20";
    Run(0.6);
    EXPECT_FALSE(gun->isHaveBonus);
}

TEST_F(GoldenTimeTest, AMarlinDuringTheBannerCannotEndTheGoldenTimeEarly) {
    main->OnBonusMarlinUI();
    Run(1.0);
    ServiceManager::GetService<CountDownManager>()->MoreCountDown();  // the banner still plays
    UntilArrived();
    // Measured from the arrival, not from the early call. The loop gives up after 25 s, so a bonus
    // that never ends fails the check below instead of hanging the test.
    const float arrived = engine::Time::time();
    while (gun->isHaveBonus && engine::Time::time() - arrived < 25) Frame();
    EXPECT_NEAR(engine::Time::time() - arrived, CountDownManager::kCountDuration, 0.1f)
        << "the count started during the banner was replaced, not left to run out first";
}

TEST_F(GoldenTimeTest, TheCountDownHoldsWhileTheGameIsPaused) {
    main->OnBonusMarlinUI();
    UntilArrived();
    CountDownManager* count = ServiceManager::GetService<CountDownManager>();
    main->PauseGame();
    // Longer than the whole count, so a count-down running on real time would have ended here.
    Run(30);
    EXPECT_TRUE(gun->isHaveBonus);
    EXPECT_EQ(count->currentSecond, 20);
    main->ResumeGame();
    // All 20 s are still to come after the pause.
    Run(20.1);
    EXPECT_FALSE(gun->isHaveBonus);
}

// second is the number to show; first and last are the texts expected for the two digit fields.
struct DigitCase {
    int second;
    const char* first;
    const char* last;
};

// Digits is static, so no controller or screen is needed. Numbers of three digits go whole into
// the first text and leave the second empty, as 120 does; a negative one such as -3 is shown as
// 00.
TEST(CountDownDigitsTest, OneDigitGetsALeadingZeroAndThreeDigitsAreLeftAsTheyAre) {
    for (const DigitCase& c : {DigitCase{0, "0", "0"}, DigitCase{7, "0", "7"}, DigitCase{20, "2", "0"},
                               DigitCase{99, "9", "9"}, DigitCase{120, "120", ""}, DigitCase{-3, "0", "0"}}) {
        auto [first, last] = CountDownManager::Digits(c.second);
        EXPECT_EQ(first, c.first) << c.second;
        EXPECT_EQ(last, c.last) << c.second;
    }
}

}  // namespace
}  // namespace reef::test
