// Coin regeneration in the game scene: the once-a-second tick on game time, the limit freeze,
// the relic bonus and its pop, and the pay-out for the time away with its notice.

#include "shell/MainManagerTestFixture.h"

#include "cannon/CoinRegenController.h"
#include "engine/ui/CanvasGroup.h"
#include "rewards/DialogManager.h"
#include "shell/GoldLedger.h"

#include <limits>
#include <optional>

namespace reef::test {
namespace {

// Each test calls Start once, lets game time pass with Frame and Run, then reads the outcome from
// the label (Shown), the ledger (Regenerated, Offline) or the player's gold. The ledger keeps
// regenerated and offline coins apart, which the gold alone could not, and it is untouched when a
// test moves the gold by hand. The sprites belong to the fixture so that a test can tell by
// address which one is on show.
class CoinRegenTest : public MainManagerTest {
protected:
    void SetUp() override {
        MainManagerTest::SetUp();
        // The ledger is reached statically, so totals left by an earlier test would count in this
        // one.
        GoldLedger::Run().Clear();
        config->configShop.BaseCoinRegenLimit = 200;
        config->configShop.CoinRegenUpgradePerCount = 25;
        config->configExpedition.isExpeditionEnabled = 1;
        // This table and the next are indexed by relic level: level 0 pays 1 coin every 10 s,
        // level 3 pays 25 every 10 s, level 5 pays 10 every 5 s.
        config->configExpedition.ancient_bonus = {1, 2, 3, 25, 5, 10};
        config->configExpedition.ancient_bonus_limit_second = {10, 10, 10, 10, 5, 5};
        clock.SetLocal(2026, 1, 1, 10, 0, 0);
    }

    /// A returning player with `gold`, the Ancient Copper at `relic`, last played `away` seconds
    /// ago (nullopt: never); the controller, a dialog box and the counter, started.
    CoinRegenController& Start(int gold, int relic = 0, std::optional<int> away = std::nullopt) {
        StoreReturningPlayer(3, 3, gold, 50, 13);
        engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
        engine::PlayerPrefs::SetInt("HunterLevel", 0);
        // The saved state is complete before MakeController and the scene objects exist, so they
        // start from it. A test that needs another saved value, such as the steps bought, has to
        // set it before calling Start.
        engine::PlayerPrefs::SetInt("AncientLevel", relic);
        // The sign of `away` is turned round: 125 puts the last play 125 s in the past, while
        // -3600 puts it an hour in the future, as after the clock was moved back.
        engine::PlayerPrefs::SetString("LastPlayedTime", away ? DateTime::Now().AddSeconds(-*away).ToString()
                                                              : DateTime::MinValue().ToString());
        engine::PlayerPrefs::Save();
        MakeController();
        engine::WakeBatch batch;
        MakeDialogBox();
        engine::GameObject& go = UiObject("CoinRegen");
        regen = &go.AddComponent<CoinRegenController>();
        regen->CountDownText = &Label("CountDownText");
        regen->Border = &UiObject("Border");
        regen->Border->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& arrow = UiObject("Arrow");
            arrow.SetActive(false);
            regen->Arrows.push_back(&arrow);
        }
        regen->NormalCoin = &UiObject("NormalCoin");
        regen->AncientCoin = &UiObject("AncientCoin");
        regen->CoinRegenPanel = &UiObject("Pop").AddComponent<engine::CanvasGroup>();
        regen->NumberImage = &UiObject("Number").AddComponent<engine::Image>();
        regen->PlusImage = &UiObject("Plus").AddComponent<engine::Image>();
        // The order matches DigitStyle: 0 bronze, 1 silver, 2 gold. Digit d sits at index d of its
        // set, so digits[1][2] is the silver 2.
        for (int style = 0; style < 3; ++style) {
            auto& set = style == 0 ? regen->BronzeSprites : (style == 1 ? regen->SilverSprites : regen->GoldSprites);
            for (int d = 0; d < 10; ++d) set.push_back(&digits[style][d]);
            regen->PlusSprites.push_back(&plus[style]);
        }
        return *regen;
    }

    void MakeDialogBox() {
        engine::GameObject& go = UiObject("DialogManager");
        dialogs = &go.AddComponent<DialogManager>();
        engine::GameObject& panel = UiObject("DialogPanel", &go);
        panel.SetActive(false);
        dialogs->DialogPanel = &panel;
        dialogs->NotifyPanel = &UiObject("NotifyPanel", &panel);
        dialogs->DialogText = &UiObject("DialogText", &panel).AddComponent<engine::Text>();
    }

    long long Regenerated() const { return GoldLedger::Run().Credited(GoldAccount::kCoinRegen); }
    long long Offline() const { return GoldLedger::Run().Credited(GoldAccount::kOffline); }
    std::string Shown() const { return regen->CountDownText->text(); }

    CoinRegenController* regen = nullptr;
    DialogManager* dialogs = nullptr;
    engine::Sprite digits[3][10];
    engine::Sprite plus[3];
};

// Tick n falls at 0.01 + (n - 1) s, so at 8.5 s nine ticks have passed and 10 has become 1. The
// checks sit at half seconds, well away from a tick, so frame rounding cannot change the count.
TEST_F(CoinRegenTest, TheFirstCoinComesAfterTheCycleAndEachFurtherOneASecondLater) {
    Start(50);
    Frame();  // the scene starts; the first tick comes 0.01 s later, then one a second
    EXPECT_EQ(Shown(), "10");
    struct Step {
        double until;  // game seconds since the scene started
        long long coins;
        const char* shown;
    };
    const Step steps[] = {
        {8.5, 0, "1"},   {9.5, 1, "0"},    // the 10th tick pays
        {10.5, 1, "10"}, {19.5, 1, "1"},   // the counter restarts at 11
        {20.5, 2, "0"},  {31.5, 3, "0"},   // then every 11 ticks
    };
    double now = 0;
    for (const Step& s : steps) {
        // Run takes a duration while the table holds times since the start, so only the difference
        // is run.
        Run(s.until - now);
        now = s.until;
        EXPECT_EQ(Regenerated(), s.coins) << "at " << s.until << " s";
        EXPECT_EQ(Shown(), s.shown) << "at " << s.until << " s";
    }
    EXPECT_EQ(data.current_gold, 53);
    EXPECT_EQ(main->TotalGold, 53);
}

TEST_F(CoinRegenTest, AtTheLimitTheCounterShowsZeroAndStandsStillUntilTheGoldDropsBelow) {
    Start(195);
    Frame();
    Run(4.5);  // five ticks: 10 -> 5
    EXPECT_EQ(Shown(), "5");
    // The gold rises from 195 to exactly 200, which shows that reaching the limit is enough to
    // stop the counter.
    main->UpdateGoldText(5);  // 200: the limit
    Run(30);
    // The label and the counter part ways here: the label reads 0 while the counter still holds 5.
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(regen->counter, 5) << "the counter keeps its value at the limit";
    EXPECT_EQ(Regenerated(), 0);
    main->UpdateGoldText(-1);
    Run(1);
    EXPECT_EQ(Shown(), "4") << "it goes on from where it stood";
    // Four more ticks take the counter from 4 to 0, and the coin paid brings 199 back to 200,
    // where the freeze sets in again.
    Run(4);
    EXPECT_EQ(Regenerated(), 1);
    EXPECT_EQ(data.current_gold, 200);
    Run(30);
    EXPECT_EQ(Regenerated(), 1) << "regeneration never lifts the gold past the limit";
}

TEST_F(CoinRegenTest, TheLimitGrowsWithEachStepBought) {
    engine::PlayerPrefs::SetInt("CoinRegen", 2);  // steps bought: 200 + 25 x 2 = 250
    // 220 lies above the base limit of 200 and below 250, so a coin can come only if the bought
    // steps are counted.
    Start(220);
    Frame();
    EXPECT_EQ(regen->RegenLimit(), 250);
    Run(10);
    EXPECT_EQ(Regenerated(), 1);
}

TEST_F(CoinRegenTest, NothingTicksWhileTheGameIsPaused) {
    Start(50);
    Frame();
    main->PauseGame();
    // The pause falls before the first tick, so the label still has its starting 10 after 30 s.
    Run(30);
    EXPECT_EQ(Shown(), "10");
    EXPECT_EQ(Regenerated(), 0);
}

TEST_F(CoinRegenTest, TwoChecksBeforeTheFirstTickStillTickOnceASecond) {
    Start(50);
    Frame();
    regen->CheckBonus();  // e.g. the expedition screen after an upgrade, in the same tick
    regen->CheckBonus();
    // Six ticks take 10 to 4. If each check had added a tick of its own, three would run side by
    // side, and 18 steps would have passed zero and paid.
    Run(6);
    EXPECT_EQ(Shown(), "4");
    EXPECT_EQ(Regenerated(), 0);
}

TEST_F(CoinRegenTest, TheRelicPaysItsBonusWithTheDigitOfItsLevelsStyle) {
    Start(50, 3);
    Frame();
    EXPECT_EQ(regen->lev_ancient, 3);
    EXPECT_TRUE(regen->Border->activeSelf());
    EXPECT_TRUE(regen->Arrows[0]->activeSelf());
    EXPECT_TRUE(regen->Arrows[1]->activeSelf());
    EXPECT_FALSE(regen->Arrows[2]->activeSelf());
    // The tenth tick, at 9.01 s, pays the 25 coins of level 3. The check comes about half a second
    // later, while the pop is still visible.
    Run(9.5);
    EXPECT_EQ(Regenerated(), 25);
    EXPECT_EQ(regen->NumberImage->sprite(), &digits[1][2]) << "25 shows a silver 2";
    EXPECT_EQ(regen->PlusImage->sprite(), &plus[1]);
    EXPECT_FALSE(regen->NormalCoin->activeSelf());
    EXPECT_TRUE(regen->AncientCoin->activeSelf());
    EXPECT_GT(regen->CoinRegenPanel->alpha(), 0.0f) << "the pop shows";
}

// Arrows and style change at different levels: 3 and 4 share the silver style but differ in
// arrows, while 4 and 5 share three arrows but differ in style.
TEST(CoinRegenNumbers, RelicLevelsPickTheirArrowsAndDigitStyles) {
    struct Case {
        int level, arrows, style;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 2, 1}, Case{4, 3, 1}, Case{5, 3, 2}}) {
        EXPECT_EQ(CoinRegenController::ArrowCount(c.level), c.arrows) << "level " << c.level;
        EXPECT_EQ(CoinRegenController::DigitStyle(c.level), c.style) << "level " << c.level;
    }
    // The pop has room for one digit, so the leading one stands for the amount: 25 gives 2 and 100
    // gives 1.
    EXPECT_EQ(CoinRegenController::FirstDigit(25), 2);
    EXPECT_EQ(CoinRegenController::FirstDigit(5), 5);
    EXPECT_EQ(CoinRegenController::FirstDigit(100), 1);
}

TEST(CoinRegenNumbers, ACycleOfZeroOrLessOrMissingIsTenSeconds) {
    ExpeditionConfig table;
    table.isExpeditionEnabled = 1;
    table.ancient_bonus_limit_second = {10, 8, 0, -3};
    EXPECT_EQ(CoinRegenController::CycleLength(table, 1), 8);
    EXPECT_EQ(CoinRegenController::CycleLength(table, 2), 10);
    EXPECT_EQ(CoinRegenController::CycleLength(table, 3), 10);
    // Level 5 is past the end of this four-entry table and falls back to 10 instead of reading
    // outside it.
    EXPECT_EQ(CoinRegenController::CycleLength(table, 5), 10);
    table.isExpeditionEnabled = 0;
    // With the expedition switched off, the 8 stored for level 1 is ignored.
    EXPECT_EQ(CoinRegenController::CycleLength(table, 1), 10);
}

// The amount is the number of whole cycles times the bonus of the relic level: 125 s in cycles of
// 10 gives 12, the last 5 s are dropped, and a bonus of 5 makes 60.
TEST(CoinRegenNumbers, TheOfflineAmount) {
    ExpeditionConfig table;
    // Level 3 pays 5 here, not the 25 of the fixture's table, so the same 125 s gives 60 here and
    // 300 in the pay-out test.
    table.ancient_bonus = {1, 2, 3, 5, 5, 10};
    struct Case {
        const char* what;
        // Seconds away, 64 bits wide. The last case makes about 2.2 million million coins before
        // the cap, far more than an int holds.
        std::optional<std::int64_t> away;
        int relic, cycle, amount;
    };
    const Case cases[] = {
        {"never played", std::nullopt, 0, 10, 0},
        {"clock moved back", 0, 0, 10, 0},
        {"9 s", 9, 0, 10, 0},
        {"125 s without the relic", 125, 0, 10, 12},
        {"125 s with relic 3: 12 cycles of 5", 125, 3, 10, 60},
        {"125 s with relic 5: 25 cycles of 10", 125, 5, 5, 250},
        {"a relic level the table lacks", 125, 9, 10, 0},
        {"years away stay an int", std::int64_t{1} << 40, 5, 5, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinRegenController::OfflineAmount(c.away, c.relic, c.cycle, table), c.amount) << c.what;
}

// One absence and what it must bring: `away` goes to Start as it is, and `english` is compared
// only when `paid` is above zero.
struct OfflineCase {
    const char* what;
    std::optional<int> away;
    int relic;
    int paid;
    const char* english;
};

class OfflinePayOutTest : public CoinRegenTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflinePayOutTest, PaysTheTimeAwayAndTellsItOnlyWhenAboveZero) {
    const OfflineCase& c = GetParam();
    Start(1000, c.relic, c.away);  // far above the limit: the pay-out is not held to it
    Frame();                       // the plain start of the stage pays for the time away
    EXPECT_EQ(Offline(), c.paid);
    EXPECT_EQ(data.current_gold, 1000 + c.paid);
    // A zero pay-out must leave the player undisturbed, so no box may open for it.
    EXPECT_EQ(dialogs->IsShowing(), c.paid > 0);
    if (c.paid > 0) {
        EXPECT_EQ(dialogs->kind(), DialogManager::kNotice);
        EXPECT_EQ(dialogs->DialogText->text(), c.english);
        EXPECT_TRUE(main->isPausedGame);
        EXPECT_TRUE(analytics->Has("TrackEventSoftCurrency(dialog_coin_regen, reward_claim, , source_coin, " +
                                   std::to_string(c.paid) + ")"));
    }
    // The same span never pays twice.
    regen->CheckOfflineCoin();
    // Credited is a running total, so a second payment would show as double, 24 instead of 12.
    EXPECT_EQ(Offline(), c.paid);
}

// Level 3 earns 12 cycles of 25, which is 300. The names become part of the test names, so they
// hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflinePayOutTest,
    ::testing::Values(OfflineCase{"Never", std::nullopt, 0, 0, ""},
                      OfflineCase{"ClockMovedBack", -3600, 0, 0, ""},
                      OfflineCase{"NineSeconds", 9, 0, 0, ""},
                      OfflineCase{"TwoMinutes", 125, 0, 12, "You have collected 12 Coin when offline"},
                      OfflineCase{"TwoMinutesWithRelic3", 125, 3, 300, "You have collected 300 Coin when offline"}),
    [](const ::testing::TestParamInfo<OfflineCase>& info) { return std::string(info.param.what); });

TEST_F(CoinRegenTest, TheOfflineNoticeSpeaksVietnamese) {
    // Without `away` the player counts as never having played, so the start pays nothing and the
    // notice below comes from the explicit check alone.
    Start(10);
    Frame();
    GameVariables::LANGUAGE = GameVariables::VIETNAMESE;
    // The date is set in the loaded data, since the saved one was already read at the start. 125 s
    // without the relic makes 12 coins.
    data.SetDateLastPlayed(DateTime::Now().AddSeconds(-125));
    regen->CheckOfflineCoin();
    EXPECT_EQ(dialogs->DialogText->text(), "Bạn nhận được 12 Xu khi offline");
}

}  // namespace
}  // namespace reef::test
