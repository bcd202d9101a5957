// The play report's text and the gold ledger's books.

#include "shell/GoldLedger.h"
#include "shell/PlayReport.h"

#include <gtest/gtest.h>
#include <climits>
#include <nlohmann/json.hpp>

namespace reef::test {
namespace {

TEST(GoldLedgerTest, CreditsAndDebitsAreBookedByAccountAndBalanceToTheirDifference) {
    GoldLedger ledger;
    ledger.Post(GoldAccount::kCatch, 40);
    ledger.Post(GoldAccount::kShot, -3);
    ledger.Post(GoldAccount::kShot, -3);
    ledger.Post(GoldAccount::kCatch, 0);  // nothing to book
    ledger.Post(GoldAccount::kRecord, -10);
    ledger.Post(GoldAccount::kRecord, 25);

    // Credits are 40 + 25 = 65 and debits 3 + 3 + 10 = 16, so the net is 49. Six calls give five
    // postings because the zero amount is not counted.
    EXPECT_EQ(ledger.credits(), 65);
    EXPECT_EQ(ledger.debits(), 16);
    EXPECT_EQ(ledger.net(), 49);
    EXPECT_EQ(ledger.postings(), 5);
    EXPECT_EQ(ledger.Credited(GoldAccount::kCatch), 40);
    EXPECT_EQ(ledger.Debited(GoldAccount::kShot), 6);
    EXPECT_EQ(ledger.Credited(GoldAccount::kRecord), 25) << "an account can be credited and debited";
    EXPECT_EQ(ledger.Debited(GoldAccount::kRecord), 10);
    EXPECT_EQ(ledger.Credited(GoldAccount::kCoinRegen), 0);
    ledger.Clear();
    EXPECT_EQ(ledger.postings(), 0);
    EXPECT_TRUE(ledger.sources().empty());
}

TEST(GoldLedgerTest, SumsStopAtTheTopInsteadOfWrapping) {
    GoldLedger ledger;
    // Five below the top, so adding 100 would overflow a signed 64-bit sum; the credit has to stop
    // at LLONG_MAX.
    ledger.Post(GoldAccount::kCatch, LLONG_MAX - 5);
    ledger.Post(GoldAccount::kCatch, 100);
    // LLONG_MIN has no positive counterpart in a long long, so negating it would overflow. It is
    // booked as a debit of LLONG_MAX, and the further -1 finds that sum already full.
    ledger.Post(GoldAccount::kShot, LLONG_MIN);
    ledger.Post(GoldAccount::kShot, -1);
    EXPECT_EQ(ledger.credits(), LLONG_MAX);
    EXPECT_EQ(ledger.Credited(GoldAccount::kCatch), LLONG_MAX);
    EXPECT_EQ(ledger.debits(), LLONG_MAX);
    EXPECT_EQ(ledger.Debited(GoldAccount::kShot), LLONG_MAX);
    EXPECT_EQ(ledger.net(), 0);
    // This account has no earlier debits, so the case tests the ledger-wide total, which must hold
    // at the top whichever account is posted to.
    ledger.Post(GoldAccount::kRecord, LLONG_MIN);
    EXPECT_EQ(ledger.debits(), LLONG_MAX);
}

TEST(PlayReportTest, TheReportIsOneJsonLineWithTalliesInNumericOrder) {
    PlayReport report;
    // Cannon 10 is fired before cannon 2, and sorting the keys as text would give 1, 10, 2. The
    // expected 1, 2, 10 shows that they are ordered as numbers.
    for (int cannon : {1, 1, 10, 2}) report.CountShot(cannon);
    report.CountCatch(13, 2);
    report.CountCatch(2);
    report.CountCatch(5, 0);  // no catch, no entry
    report.CountLaser();
    report.CountWave();
    report.CountWave();
    report.CountItem("bait");
    report.CountItem("bait");
    report.CountTasksCompleted(2);
    report.CountBonusRound(BonusRound::kLuckyWheel);
    report.CountBonusRound(BonusRound::kGoldenTime);
    report.CountBonusRound(BonusRound::kLuckyWheel);
    GoldLedger ledger;
    ledger.Post(GoldAccount::kCatch, 120);
    ledger.Post(GoldAccount::kShot, -4);

    const std::string text = report.ToJson({61.2504, 116, 4, {2, 5, 0}}, ledger);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // An exact match pins key order and rounding as well as values: 61.2504 seconds becomes 61.25.
    // Items never used still appear with 0, while shots, catches and gold accounts list just what
    // was counted.
    EXPECT_EQ(text,
              R"({"seconds":61.25,"shots":{"1":2,"2":1,"10":1},"catches":{"2":1,"13":2},"gold_earned":120,)"
              R"("gold_spent":4,"gold_sources":{"catch":120},"gold_sinks":{"shot":4},"gold":116,"level":4,)"
              R"("waves":2,"lasers":1,"items":{"bomb":0,"bait":2,"shock_gun":0},)"
              R"("bonus_rounds":{"golden_time":1,"lucky_wheel":2},)"
              R"("relics":{"hunter_crest":2,"ancient_copper":5,"mystic_lure":0},"tasks_completed":2})");
    EXPECT_TRUE(nlohmann::json::accept(text));
    EXPECT_EQ(report.TotalShots(), 4);
    // Two of fish 13 and one of fish 2 make 3; the call with a count of 0 adds nothing.
    EXPECT_EQ(report.TotalCatches(), 3);
}

}  // namespace
}  // namespace reef::test
