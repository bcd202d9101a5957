/*
 * Checks that a reward guard pays at most once per claim, using no scene and no real
 * advertisement. A plain claim runs its payment at once; an advertisement claim runs it when the
 * watched callback arrives, and until then the guard is busy and refuses further claims. A failure
 * unlocks the guard, a payment ends it unless it is repeatable, and closing or destroying it makes
 * later outcomes count for nothing. PendingAd keeps the callbacks so that a test can call them
 * late, twice or in the wrong order.
 */
#include "rewards/RewardGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace reef {
namespace {

// An advertisement whose outcome the test decides later.
struct PendingAd {
    std::function<void()> watched, failed;
    int shows = 0;
    RewardGuard::RewardedShow Show() {
        // The returned function holds this PendingAd by pointer, so the object must outlive it. A
        // further show would overwrite the callbacks of the one before.
        return [this](std::function<void()> w, std::function<void()> f) {
            ++shows;
            watched = std::move(w);
            failed = std::move(f);
        };
    }
};

TEST(RewardGuard, PlainClaimPaysOnceEvenWhenPressedTwice) {
    RewardGuard guard;
    int paid = 0;
    EXPECT_TRUE(guard.Claim([&] { ++paid; }));
    EXPECT_FALSE(guard.Claim([&] { ++paid; }));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(guard.IsPaid());
}

TEST(RewardGuard, APressDuringTheAdvertisementIsRefusedAndTheAdPaysOnce) {
    RewardGuard guard;
    PendingAd ad;
    int paid = 0;
    // The advertisement pays 2 and the plain claim 1, so the total tells which of them paid.
    EXPECT_TRUE(guard.ClaimWithAd(ad.Show(), [&] { paid += 2; }));
    EXPECT_TRUE(guard.IsBusy());
    EXPECT_FALSE(guard.Claim([&] { ++paid; })) << "the plain claim is locked while the ad shows";
    EXPECT_FALSE(guard.ClaimWithAd(ad.Show(), [&] { paid += 2; }));
    EXPECT_EQ(ad.shows, 1);
    ad.watched();
    ad.watched();  // a duplicated callback
    ad.failed();   // and a late failure of the same show
    EXPECT_EQ(paid, 2);
    EXPECT_FALSE(guard.Claim([&] { ++paid; }));
    EXPECT_EQ(paid, 2);
}

TEST(RewardGuard, AFailedAdvertisementPaysNothingAndUnlocks) {
    RewardGuard guard;
    PendingAd ad;
    int paid = 0, failures = 0;
    guard.ClaimWithAd(ad.Show(), [&] { paid += 2; }, [&] { ++failures; });
    ad.failed();
    ad.watched();  // an outcome of a settled claim counts for nothing
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(guard.IsBusy());
    EXPECT_TRUE(guard.Claim([&] { ++paid; })) << "the player may still take the plain reward";
    EXPECT_EQ(paid, 1);
}

TEST(RewardGuard, AnOutcomeAfterTheDialogClosedPaysNothingAndCallsNothing) {
    PendingAd ad;
    int paid = 0, failures = 0;
    {
        RewardGuard guard;
        guard.ClaimWithAd(ad.Show(), [&] { ++paid; }, [&] { ++failures; });
    }  // the dialog is destroyed while the advertisement shows
    // The callbacks are still held by ad and run after the guard's lifetime has ended, so they
    // must notice that and not touch it.
    ad.watched();
    ad.failed();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failures, 0);

    RewardGuard closed;
    closed.Close();
    EXPECT_FALSE(closed.Claim([&] { ++paid; }));
    EXPECT_EQ(paid, 0);
}

TEST(RewardGuard, ARepeatableGuardTakesOneClaimAtATime) {
    RewardGuard guard(true);
    PendingAd ad;
    int paid = 0;
    EXPECT_TRUE(guard.Claim([&] { ++paid; }));
    EXPECT_TRUE(guard.ClaimWithAd(ad.Show(), [&] { paid += 10; }));
    EXPECT_FALSE(guard.Claim([&] { ++paid; }));
    ad.watched();
    EXPECT_TRUE(guard.Claim([&] { ++paid; }));
    // 1 + 10 + 1: the claim made during the advertisement adds nothing.
    EXPECT_EQ(paid, 12);
}

TEST(RewardGuard, WithoutAnAdPolicyTheAdClaimFailsAtOnce) {
    RewardGuard guard;
    int paid = 0, failures = 0;
    // The cast gives the null pointer a type. The claim returns true because it was accepted,
    // though it has already failed by the time the call returns.
    EXPECT_TRUE(guard.ClaimWithAd(static_cast<AdmobManager*>(nullptr), "scene", "reward", [&] { ++paid; },
                                  [&] { ++failures; }));
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(guard.CanClaim());
}

}  // namespace
}  // namespace reef
