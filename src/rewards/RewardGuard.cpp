/*
 * Decides whether a claim may start and whether its outcome still counts. Plain claims pay on the
 * spot; advertisement claims set busy, hand two callbacks to the show and pay when the first one
 * settles. The callbacks share ownership of the state, so they can still read closed after the
 * guard is gone.
 */
#include "rewards/RewardGuard.h"

#include "sdk/ads/AdmobManager.h"
#include "shell/ServiceManager.h"

#include <utility>

namespace reef {

RewardGuard::RewardGuard(bool repeatable) : m_state(std::make_shared<State>()) { m_state->repeatable = repeatable; }

RewardGuard::~RewardGuard() { Close(); }

bool RewardGuard::CanClaim() const {
    const State& s = *m_state;
    return !s.closed && !s.busy && (s.repeatable || !s.paid);
}

bool RewardGuard::IsBusy() const { return m_state->busy; }
bool RewardGuard::IsPaid() const { return m_state->paid; }
bool RewardGuard::IsOpen() const { return !m_state->closed; }

void RewardGuard::Close() { m_state->closed = true; }

bool RewardGuard::Claim(const std::function<void()>& pay) {
    if (!CanClaim()) return false;
    // Set before pay runs, so a claim made from inside pay is refused on a one-time guard.
    m_state->paid = true;
    ++m_state->claim;
    if (pay) pay();
    return true;
}

bool RewardGuard::ClaimWithAd(const RewardedShow& show, std::function<void()> pay, std::function<void()> onFailed) {
    if (!CanClaim()) return false;
    std::shared_ptr<State> state = m_state;
    state->busy = true;
    const unsigned claim = ++state->claim;
    // Each outcome counts only for its own claim, once, while the dialog is open.
    auto settle = [state, claim]() {
        // The number rejects late callbacks: if claim 1 failed and claim 2 is waiting, a second
        // callback from claim 1 finds 2 and does nothing.
        if (state->closed || !state->busy || state->claim != claim) return false;
        // Unlocked before the caller's callback runs, so onFailed may itself start a new claim.
        state->busy = false;
        return true;
    };
    auto watched = [state, settle, pay = std::move(pay)]() {
        if (!settle()) return;
        state->paid = true;
        if (pay) pay();
    };
    auto failed = [settle, onFailed = std::move(onFailed)]() {
        if (!settle()) return;
        if (onFailed) onFailed();
    };
    // An empty show settles as failed at once, yet the call still returns true.
    if (show)
        show(std::move(watched), std::move(failed));
    else
        failed();
    return true;
}

bool RewardGuard::ClaimWithAd(AdmobManager* ads, const std::string& placement, const std::string& rewardName,
                              std::function<void()> pay, std::function<void()> onFailed) {
    RewardedShow show;
    if (ads)
        show = [ads, placement, rewardName](std::function<void()> watched, std::function<void()> failed) {
            ads->ShowVideoReward(placement, rewardName, std::move(watched), std::move(failed));
        };
    return ClaimWithAd(show, std::move(pay), std::move(onFailed));
}

RewardGuard::RewardedShow RewardGuard::AdPolicyShow(const std::string& placement, const std::string& rewardName) {
    return [placement, rewardName](std::function<void()> watched, std::function<void()> failed) {
        // Looked up at show time, so a service registered after this function was built is found.
        AdmobManager* ads =
            ServiceManager::ServiceAvailable<AdmobManager>() ? ServiceManager::GetService<AdmobManager>() : nullptr;
        if (!ads) {
            failed();
            return;
        }
        ads->ShowVideoReward(placement, rewardName, std::move(watched), std::move(failed));
    };
}

}  // namespace reef
