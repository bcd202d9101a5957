/*
 * Shows an upgrade's reward and pays it out. ShowUI stores the kind and amount and makes a new
 * guard; OK and the advertisement button then hand that guard a callback that ends in Credit.
 * Credit pays by the stored kind, refreshes the figures on screen and closes the dialog. The kind
 * and amount are read when the payment runs, not when the button is pressed, so they must stay
 * unchanged while a claim is pending.
 */
#include "progression/ExpeditionReward.h"

#include "data/Saturating.h"
#include "cannon/ItemManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/ExpeditionManager.h"
#include "progression/ExpeditionRelics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <limits>

namespace reef {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void ExpeditionReward::Awake() {
    if (!Dialog.Get()) Dialog = &gameObject();
}

// The callbacks given to the guard capture this component, so the guard goes with it.
void ExpeditionReward::OnDestroy() { m_guard.reset(); }

void ExpeditionReward::ShowUI(int index, int value) {
    currentIndex = index;
    currentValue = value;
    // A fresh claim for every showing; a claim of an earlier showing can no longer pay.
    m_guard = std::make_unique<RewardGuard>();
    if (engine::Image* title = TitleImage.Get(); title && !TitleSprites.empty())
        title->SetSprite(TitleSprites[GameVariables::IsEnglish() || TitleSprites.size() < 2 ? 0 : 1]);
    SetShown(Dialog, true);
    // A kind outside 0 to 2 matches no picture, so all of them are hidden.
    for (size_t kind = 0; kind < KindGroups.size(); ++kind) SetShown(KindGroups[kind], static_cast<int>(kind) == index);
    const RewardDigits shown = DigitsFor(index, value);
    for (size_t places = 0; places < DigitGroups.size(); ++places) {
        DigitGroup& group = DigitGroups[places];
        // 2500 gold gives group 4, so only the four-place holder is shown. Group 0 means no
        // digits, hence the second test.
        const bool on = static_cast<int>(places) == shown.group && shown.group > 0;
        SetShown(group.holder, on);
        if (!on) continue;
        for (size_t i = 0; i < group.digits.size(); ++i)
            if (engine::Text* digit = group.digits[i].Get())
                digit->SetText(i < shown.digits.size() ? std::string(1, shown.digits[i]) : std::string());
    }
    if (engine::Button* ok = OkButton.Get()) ok->SetInteractable(true);
    if (engine::Button* clam = ClamButton.Get()) clam->SetInteractable(true);
}

bool ExpeditionReward::IsOpen() const {
    const engine::GameObject* dialog = Dialog.Get();
    return dialog && dialog->activeSelf() && m_guard && m_guard->IsOpen() && !m_guard->IsPaid();
}

void ExpeditionReward::OnClickOK() {
    if (!m_guard) return;
    // Before the first ShowUI there is no guard, and a click does nothing.
    m_guard->Claim([this] { Credit(currentValue); });
}

void ExpeditionReward::OnClickClamBtn() {
    if (!m_guard) return;
    // A function set in adShow takes precedence over the ad policy.
    const RewardGuard::RewardedShow show = adShow ? adShow : RewardGuard::AdPolicyShow(kAdScene, kAdReward);
    m_guard->ClaimWithAd(show, [this] { OnWatchSuccess(); }, [this] { OnWatchFail(); });
}

void ExpeditionReward::OnWatchSuccess() {
    // Twice the amount; an amount too large to double pays the most an int holds.
    const long long doubled = 2LL * currentValue;
    // The product is formed in 64 bits, as an int could overflow before the comparison: 1500000000
    // doubles to 3000000000 and is paid as 2147483647.
    Credit(doubled > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(doubled));
}

// The dialog stays open: the single reward can still be taken with OK.
void ExpeditionReward::OnWatchFail() {}

void ExpeditionReward::Credit(int amount) {
    MainManager* main = FindService<MainManager>();
    GameData* record = FindService<GameData>();
    switch (currentIndex) {
        case kRewardShells:
            // The amount goes to the scene controller or to the record, never to both from here;
            // the gold case follows the same rule.
            if (main) main->UpdateCashText(amount);
            else if (record) record->AddMoreShell(amount);
            break;
        case kRewardGold:
            if (main) main->UpdateGoldText(amount, GoldAccount::kExpeditionReward);
            else if (record) record->AddMoreGold(amount);
            break;
        case kRewardBombs:
            if (record) record->current_bomb = SaturatingAdd(record->current_bomb, amount);
            if (ItemManager* items = FindService<ItemManager>()) items->UpdateCountByExpedition(0, amount);
            break;
        default: break;
    }
    // This comes after the payment so that the refreshed figures and upgrade readiness include the
    // reward.
    if (ExpeditionManager* screen = FindService<ExpeditionManager>()) screen->UpdateCurrentMoney();
    if (main) {
        if (ItemManager* items = FindService<ItemManager>()) items->UpdateAllItemCount();
        main->UpdateGoldText(0);
        main->UpdateCashText(0);
    }
    OnCloseDialog();
}

void ExpeditionReward::OnCloseDialog() {
    // Credit reaches this point from inside a callback held by the guard, so the guard is closed
    // but not destroyed; resetting it here would delete it during its own call.
    if (m_guard) m_guard->Close();
    for (const auto& group : KindGroups) SetShown(group, false);
    for (const auto& group : DigitGroups) SetShown(group.holder, false);
    SetShown(Dialog, false);
}

}  // namespace reef
