// The VIP screen as the game scene builds it: when a claim is available at the screen's start
// (the 10,700-second threshold against a 10,800-second display), what a claim adds and records,
// the count-down on unscaled time, stored dates that must never hand out a booster, and a
// destroy that stops only the screen's own animation.

#include "shell/MainManagerTestFixture.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "cannon/ItemManager.h"
#include "cannon/VipMemberManager.h"
#include "rewards/VipUIManager.h"
#include "scenes/WaveVipSceneSetup.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace reef::test {
namespace {

using std::chrono::seconds;

class VipScreenTest : public MainManagerTest {
protected:
    /// A new game scene's VIP screen, started: built into a fresh holder and shown.
    VipUIManager& OpenScreen() {
        if (m_holder.Get()) {
            engine::GameObject::Destroy(m_holder.Get());
            Frame();
        }
        engine::GameObject& holder = UiObject("VipHolder");
        holder.SetActive(false);
        scenes::BuildWaveAndVipScreens(*main, holder.transform());
        m_holder = &holder;
        holder.SetActive(true);
        Frame();
        VipUIManager* vip = holder.GetComponentInChildren<VipUIManager>();
        EXPECT_NE(vip, nullptr);
        return *vip;
    }
    void StoreClaim(std::optional<std::int64_t> secondsAgo) {
        data.isTakenVipReward = secondsAgo.has_value();
        data.vip_timer_claim_reward = secondsAgo ? DateTime::Now().AddSeconds(-*secondsAgo) : DateTime{};
    }
    int Items() const { return data.current_bomb + data.current_bait + data.current_shockgun; }

    engine::Ref<engine::GameObject> m_holder;
};

TEST_F(VipScreenTest, AClaimIsAvailableFromTenThousandSevenHundredSecondsWhileTheDisplayCountsTheFullRecharge) {
    struct Case {
        const char* name;
        bool vip;
        std::optional<std::int64_t> claimedAgo;  ///< none: never claimed
        bool available;
        int shown;  ///< the count-down's value at start
    };
    StartController();
    for (const Case& c : {
             Case{"never claimed", true, std::nullopt, true, 10800},
             Case{"just claimed", true, 0, false, 10800},
             Case{"10,699 s ago", true, 10699, false, 101},
             Case{"10,700 s ago", true, 10700, true, 10800},
             Case{"2 h 59 min ago", true, 10740, true, 10800},
             Case{"a day ago", true, 86400, true, 10800},
             Case{"one hour ahead of the clock", true, -3600, false, 10800},
             Case{"not a VIP", false, std::nullopt, false, 0},
         }) {
        SCOPED_TRACE(c.name);
        data.isHaveVip = c.vip;
        StoreClaim(c.claimedAgo);
        VipUIManager& vip = OpenScreen();
        EXPECT_EQ(vip.isClaimed, c.available);
        EXPECT_EQ(vip.ClaimButton->IsInteractable(), c.available);
        EXPECT_EQ(vip.TimerText->gameObject().activeSelf(), c.vip && !c.available);
        EXPECT_EQ(vip.TimerLabel->activeSelf(), c.vip && !c.available);
        EXPECT_EQ(vip.ReadyLabel->activeSelf(), c.available);
        EXPECT_EQ(vip.LabelText->gameObject().activeSelf(), !c.vip);
        if (c.vip) {
            EXPECT_EQ(vip.ShownSeconds(), c.shown);
            EXPECT_EQ(vip.TimerText->text(), VipUIManager::FormatTimer(c.shown));
            EXPECT_EQ(vip.IsCountingDown(), !c.available);
        }
    }
}

// A recorded claim whose date cannot be trusted (ahead of the clock, unreadable) creates
// nothing: the claim is not offered, pressing does nothing, and the recharge starts from now.
TEST_F(VipScreenTest, StoredDatesThatCannotBeMeasuredNeverHandOutABooster) {
    StartController();
    data.isHaveVip = true;
    for (DateTime stored : {DateTime::Now().AddSeconds(100000), DateTime{}}) {
        SCOPED_TRACE(stored.ToString());
        data.isTakenVipReward = true;
        data.vip_timer_claim_reward = stored;
        VipUIManager& vip = OpenScreen();
        EXPECT_FALSE(vip.isClaimed);
        vip.OnBtnClick();
        vip.ClaimButton->Click();
        EXPECT_EQ(Items(), 0);
        EXPECT_EQ(vip.ShownSeconds(), VipUIManager::kRechargeSeconds);
        EXPECT_EQ(data.vip_timer_claim_reward, DateTime::Now());
        // Three hours on, the next scene offers the claim as after any other.
        clock.Advance(seconds(VipUIManager::kAvailableAfter));
        EXPECT_TRUE(OpenScreen().isClaimed);
    }
}

TEST_F(VipScreenTest, AClaimAddsTwoOfEachItemOnceAndRecordsItsTime) {
    StartController();
    data.isHaveVip = true;
    data.current_bomb = 1;
    data.current_bait = 0;
    data.current_shockgun = 5;
    StoreClaim(std::nullopt);
    VipUIManager& vip = OpenScreen();
    ASSERT_TRUE(vip.isClaimed);
    const DateTime claimedAt = DateTime::Now();

    vip.ClaimButton->Click();
    vip.ClaimButton->Click();
    vip.OnBtnClick();
    EXPECT_EQ(data.current_bomb, 3);
    EXPECT_EQ(data.current_bait, 2);
    EXPECT_EQ(data.current_shockgun, 7);
    EXPECT_TRUE(data.isTakenVipReward);
    EXPECT_EQ(data.vip_timer_claim_reward, claimedAt);
    EXPECT_FALSE(vip.isClaimed);
    EXPECT_FALSE(vip.ClaimButton->IsInteractable());
    EXPECT_TRUE(vip.TimerText->gameObject().activeSelf());
    EXPECT_EQ(vip.TimerText->text(), "03:00:00");

    // The count-down runs on unscaled time: the game is paused behind the screen.
    main->PauseGame();
    Run(2.0);
    EXPECT_EQ(vip.ShownSeconds(), VipUIManager::kRechargeSeconds - 2);
    EXPECT_EQ(vip.TimerText->text(), "02:59:58");

    // The next scene 10,699 s later: still recharging, and the count-down shows what is left.
    clock.Advance(seconds(10699));
    VipUIManager& later = OpenScreen();
    EXPECT_FALSE(later.isClaimed);
    EXPECT_EQ(later.TimerText->text(), "00:01:41");
    later.OnBtnClick();
    EXPECT_EQ(data.current_bomb, 3);
}

// With an item manager in the scene the booster goes through it (it keeps the counts and the
// buttons in step with the record), not around it.
TEST_F(VipScreenTest, WithAnItemManagerTheBoosterGoesThroughIt) {
    StartController();
    data.isHaveVip = true;
    data.game_played_count = 3;
    data.isDoneTutorial = true;
    data.current_bomb = 4;
    data.current_bait = 1;
    data.current_shockgun = 0;
    StoreClaim(std::nullopt);
    VipMemberManager helper;
    ServiceManager::AddService<VipMemberManager>(&helper);
    ItemManager& items = engine::GameObject::Create("ItemManager")->AddComponent<ItemManager>();
    Frame();
    ASSERT_TRUE(items.IsStarted());

    OpenScreen().ClaimButton->Click();
    EXPECT_EQ(items.GetBombCount(), 6);
    EXPECT_EQ(items.GetBaitCount(), 3);
    EXPECT_EQ(items.GetShockGunCount(), 2);
    EXPECT_EQ(data.current_bomb, 6) << "the item manager stores what it holds";
    EXPECT_EQ(data.current_bait, 3);
    EXPECT_EQ(data.current_shockgun, 2);
    ServiceManager::RemoveService<VipMemberManager>(&helper);
}

TEST_F(VipScreenTest, ReachingZeroChangesNothingUntilTheNextScene) {
    StartController();
    data.isHaveVip = true;
    StoreClaim(10690);
    VipUIManager& vip = OpenScreen();
    ASSERT_FALSE(vip.isClaimed);
    EXPECT_EQ(vip.ShownSeconds(), 110);
    Run(111.0);
    EXPECT_EQ(vip.TimerText->text(), "00:00:00");
    EXPECT_FALSE(vip.isClaimed);
    EXPECT_FALSE(vip.ClaimButton->IsInteractable());
    vip.OnBtnClick();
    EXPECT_EQ(Items(), 0);
    clock.Advance(seconds(111));  // the wall clock moved on with the game
    EXPECT_TRUE(OpenScreen().isClaimed);
}

TEST_F(VipScreenTest, DestroyingTheScreenStopsOnlyItsOwnCountDown) {
    StartController();
    data.isHaveVip = true;
    StoreClaim(100);
    VipUIManager& vip = OpenScreen();
    ASSERT_TRUE(vip.IsCountingDown());
    float other = 0;
    engine::Tweens::Float(0, 1, 5, [&other](float v) { other = v; }).SetUpdate(true);

    engine::GameObject::Destroy(m_holder.Get());
    Frame();
    EXPECT_FALSE(ServiceManager::ServiceAvailable<VipUIManager>());
    const float before = other;
    Run(1.0);
    EXPECT_GT(other, before) << "another animation of the game kept running";
}

TEST_F(VipScreenTest, TheCountDownReadsHoursMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c : {Case{10800, "03:00:00"}, Case{10799, "02:59:59"}, Case{3600, "01:00:00"}, Case{61, "00:01:01"},
                          Case{0, "00:00:00"}, Case{90061, "01:01:01"}, Case{-5, "00:00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(VipUIManager::FormatTimer(c.seconds), c.text);
    }
}

}  // namespace
}  // namespace reef::test
