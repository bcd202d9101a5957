/*
 * Runs the screen of a recurring VIP booster: it works out from the recorded claim date whether
 * the booster can be taken, and otherwise shows a count-down. Start finds the record, then
 * CheckTimeClaimed sets isClaimed and the timer, and SetUI draws from isClaimed. A click pays
 * through m_claimGuard, restarts the count-down and records the new date. isClaimed is true while
 * the booster is ready to take and false while it recharges.
 */
#include "rewards/VipUIManager.h"

#include "cannon/ItemManager.h"
#include "cannon/VipMemberManager.h"
#include "data/ClockSpan.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

namespace reef {
namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A recorded claim whose date cannot be measured from (unreadable, or ahead of the clock).
bool UnmeasurableClaim(bool everClaimed, DateTime lastClaim, DateTime now) {
    return everClaimed && (lastClaim.IsMinValue() || lastClaim > now);
}

}  // namespace

bool VipUIManager::ClaimAvailable(bool everClaimed, DateTime lastClaim, DateTime now) {
    // A first claim needs no waiting, and its date is not looked at.
    if (!everClaimed) return true;
    if (UnmeasurableClaim(everClaimed, lastClaim, now)) return false;
    const std::optional<std::int64_t> elapsed = ElapsedSince(lastClaim, now);
    // An empty result from ElapsedSince also means not available.
    return elapsed && *elapsed >= kAvailableAfter;
}

std::string VipUIManager::FormatTimer(int seconds) {
    seconds = std::max(seconds, 0);
    // Hours wrap after a day: 3661 gives 01:01:01 and 90000 gives 01:00:00.
    return fmt::format("{:02}:{:02}:{:02}", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
}

void VipUIManager::Awake() {
    ServiceManager::AddService<VipUIManager>(this);
    m_registered = true;
}

void VipUIManager::Start() {
    m_gameData = FindService<GameData>();
    // Without VIP the button stays off, and neither the claim check nor the count-down starts.
    if (!m_gameData || !m_gameData->isHaveVip) {
        isClaimed = false;
        if (engine::Text* label = LabelText.Get()) label->gameObject().SetActive(true);
        if (engine::Text* caption = ClaimText.Get()) caption->SetText(GameVariables::Pick("Claim", "Nhận"));
        if (engine::Text* timer = TimerText.Get()) timer->gameObject().SetActive(false);
        SetShown(TimerLabel.Get(), false);
        SetShown(ReadyLabel.Get(), false);
        if (engine::Button* button = ClaimButton.Get()) button->SetInteractable(false);
        return;
    }
    CheckTimeClaimed();
    SetUI();
}

void VipUIManager::OnDestroy() {
    CancelInvoke();
    // Only the count-down: the rest of the game's animations are not this screen's to stop.
    m_countDown.Kill();
    if (m_registered) ServiceManager::RemoveService<VipUIManager>(this);
    m_registered = false;
}

void VipUIManager::CheckTimeClaimed() {
    if (!m_gameData) m_gameData = FindService<GameData>();
    if (!m_gameData) return;
    const bool everClaimed = m_gameData->isTakenVipReward;
    // One reading of the clock serves the whole check, so its tests cannot disagree about the
    // time.
    const DateTime now = DateTime::Now();
    const DateTime last = m_gameData->vip_timer_claim_reward;
    if (UnmeasurableClaim(everClaimed, last, now)) {
        // Waiting for a date that cannot come (or cannot be read) would lock the booster for
        // good, and trusting it would hand one out: the recharge starts again now instead.
        engine::Log::Warning("The VIP claim date \"{}\" is {}; the recharge starts again now", last.ToString(),
                             last.IsMinValue() ? "unreadable" : "ahead of the clock");
        m_gameData->SetDateClaim(now);
    }
    // The date is read again because the branch above may have replaced it.
    isClaimed = ClaimAvailable(everClaimed, m_gameData->vip_timer_claim_reward, now);
    if (isClaimed) {
        // When ready, the text is set to the full recharge and no count-down is started; SetUI
        // hides the timer.
        rechargeTimer = kRechargeSeconds;
        ShowTimer(rechargeTimer);
        return;
    }
    rechargeTimer = static_cast<int>(CountDownLeft(m_gameData->vip_timer_claim_reward, kRechargeSeconds, now));
    UpdateTimer();
}

void VipUIManager::SetUI() {
    if (engine::Text* label = LabelText.Get()) label->gameObject().SetActive(false);
    if (engine::Text* caption = ClaimText.Get()) caption->SetText(GameVariables::Pick("Claim", "Nhận"));
    if (engine::Text* timer = TimerText.Get()) timer->gameObject().SetActive(!isClaimed);
    SetShown(TimerLabel.Get(), !isClaimed);
    SetShown(ReadyLabel.Get(), isClaimed);
    if (engine::Button* button = ClaimButton.Get()) button->SetInteractable(isClaimed);
}

void VipUIManager::OnBtnClick() {
    // This also keeps m_gameData non-null for the lambda, which dereferences it.
    if (!m_gameData || !m_gameData->isHaveVip || !isClaimed) return;
    // Claim runs the lambda before it returns, so capturing this is enough.
    m_claimGuard.Claim([this] {
        AddBooster(*m_gameData);
        // Cleared before SetUI so that the timer appears in place of the ready label.
        isClaimed = false;
        if (engine::Button* button = ClaimButton.Get()) button->SetInteractable(false);
        SetUI();
        rechargeTimer = kRechargeSeconds;
        UpdateTimer();
        m_gameData->SetIsTakenVIP(true);
        m_gameData->SetDateClaim(DateTime::Now());
    });
}

void VipUIManager::AddBooster(GameData& record) {
    // The item manager keeps its counts and buttons in step with the record; without one in the
    // scene the record takes the booster directly.
    if (ItemManager* items = FindService<ItemManager>()) {
        // One route is taken per claim: BoosterVip, the item manager's counts, or the record.
        // Combining them would give the booster more than once.
        if (VipMemberManager* vip = FindService<VipMemberManager>()) {
            vip->BoosterVip();
        } else {
            for (int index : {0, 1, 2}) items->UpdateCount(index, kBoosterAmount);
        }
        return;
    }
    for (int index : {0, 1, 2}) record.AddMoreItem(index, kBoosterAmount);
}

void VipUIManager::UpdateTimer() {
    // The old count-down must stop first, or two would write the same text in turn.
    m_countDown.Kill();
    ShowTimer(rechargeTimer);
    if (rechargeTimer <= 0) return;
    // Linear over as many seconds as it counts, so 90 drops by one per second and ends at 0 after
    // 90 s.
    m_countDown = engine::Tweens::Int(rechargeTimer, 0, static_cast<float>(rechargeTimer),
                                      [this](int value) { ShowTimer(value); })
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true)
                      .SetTarget(this);
}

// The handle may hold no count-down yet, so it is tested before IsActive.
bool VipUIManager::IsCountingDown() const { return m_countDown && m_countDown.IsActive(); }

void VipUIManager::ShowTimer(int seconds) {
    m_shown = seconds;
    if (engine::Text* timer = TimerText.Get()) timer->SetText(FormatTimer(seconds));
}

}  // namespace reef
