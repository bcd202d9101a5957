#pragma once
// The claim lock of one paying dialog. Every choice of a dialog that pays (a plain claim, a claim
// doubled by a rewarded advertisement, a free item by advertisement) goes through its dialog's
// guard:
//   - the first press locks every paying choice of that dialog until its outcome is known, so a
//     second press, or a plain claim during the advertisement, does nothing;
//   - a claim pays exactly once (a repeatable guard allows the next claim after a payment);
//   - an advertisement that fails or is closed early pays nothing and unlocks;
//   - an outcome that arrives after the dialog closed (or its guard was destroyed) pays nothing
//     and calls nothing back.
// The outcome callbacks hold the guard's state, not the guard, so they are safe to arrive after
// the dialog is gone. Main-thread only.

#include <functional>
#include <memory>
#include <string>

namespace reef {

class AdmobManager;

class RewardGuard {
public:
    /// Shows a rewarded advertisement and calls exactly one of its two arguments later (or at
    /// once): the first when it was watched to the end, the second for every other end.
    using RewardedShow = std::function<void(std::function<void()> watched, std::function<void()> failed)>;

    /// A guard that pays once, then refuses every later claim.
    RewardGuard() : RewardGuard(false) {}
    /// `repeatable`: after a payment the next claim may start (a dialog that pays several times,
    /// one claim at a time).
    explicit RewardGuard(bool repeatable);
    /// Closes: outcomes still on their way pay nothing.
    ~RewardGuard();
    RewardGuard(const RewardGuard&) = delete;
    RewardGuard& operator=(const RewardGuard&) = delete;

    /// A plain claim: runs `pay` now unless the guard is locked, closed or already paid. True
    /// when it paid.
    bool Claim(const std::function<void()>& pay);

    /// A claim through a rewarded advertisement: locks, then shows it through `show`; `pay` runs
    /// when it was watched to the end, `onFailed` (may be empty) for any other end, which also
    /// unlocks. Neither runs once the guard is closed. False when refused at once (locked,
    /// closed or already paid), and then `show` is not called.
    bool ClaimWithAd(const RewardedShow& show, std::function<void()> pay, std::function<void()> onFailed = {});

    /// The same through the game's ad policy at `placement` (AdmobManager::ShowVideoReward); a
    /// null policy counts as a failed advertisement.
    bool ClaimWithAd(AdmobManager* ads, const std::string& placement, const std::string& rewardName,
                     std::function<void()> pay, std::function<void()> onFailed = {});

    /// The show through the registered ad policy (ServiceManager), or a failing one without it.
    static RewardedShow AdPolicyShow(const std::string& placement, const std::string& rewardName);

    /// The dialog closed: nothing is paid and nothing is called back from now on.
    void Close();

    /// A claim awaits its outcome.
    bool IsBusy() const;
    /// Some claim has paid.
    bool IsPaid() const;
    /// Not closed.
    bool IsOpen() const;
    /// A new claim would be accepted now.
    bool CanClaim() const;

private:
    struct State {
        bool repeatable = false;
        bool busy = false;
        bool paid = false;
        bool closed = false;
        unsigned claim = 0;  ///< which claim an outcome belongs to
    };
    std::shared_ptr<State> m_state;
};

}  // namespace reef
