/*
 * Carries one modal dialog from opening to payment. ShowDialog pauses, replaces the guard and
 * switches the panels for the kind; an offer button then asks that guard for an advertisement,
 * whose success comes back to PayGold or PayItem, and both end in CloseDialog. The guard and
 * itemIndex belong to the current opening, so the offer buttons do nothing before the first
 * ShowDialog. Its tweens use unscaled time because the game stands still behind the dialog.
 */
#include "rewards/DialogManager.h"

#include "cannon/ItemManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "rewards/RewardGuard.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <string>

namespace reef {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void SetTextShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (engine::Text* t = text.Get()) t->gameObject().SetActive(shown);
}

// A ServiceException from Resolve becomes null, so callers test the result and a payment goes
// through without reporting.
std::shared_ptr<Ambrix::IFirebaseAnalytics> Analytics() {
    try {
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException&) {
        return nullptr;  // reporting is optional for play
    }
}

struct ItemReport {
    const char* conversion;
    const char* eventName;
    const char* itemName;
};
// The row number is the item kind, 0 to 2, in the order of ItemImage. kItemKinds, the row count,
// is also PayItem's upper limit, so a new kind needs its row here in the matching place.
constexpr ItemReport kItemReports[] = {
    {"conversion_buy_fire_bomb_with_ad", "buy_fire_bomb_with_ad", "fire_bomb"},
    {"conversion_buy_fishing_bait_with_ad", "buy_fishing_bait_with_ad", "fishing_bait"},
    {"conversion_buy_electric_shock_with_ad", "buy_electric_shock_with_ad", "electric_shock"},
};
constexpr int kItemKinds = static_cast<int>(sizeof(kItemReports) / sizeof(kItemReports[0]));

}  // namespace

// Constructor and destructor are defined here because the header only declares RewardGuard, and
// the unique_ptr needs the complete type to delete it.
DialogManager::DialogManager() = default;
DialogManager::~DialogManager() = default;

void DialogManager::Awake() {
    ServiceManager::AddService<DialogManager>(this);
    _gameData = FindService<GameData>();
}

void DialogManager::OnDestroy() {
    // Closed first, so an advertisement that ends after the dialog is gone pays nothing.
    if (m_guard) m_guard->Close();
    ServiceManager::RemoveService<DialogManager>(this);
}

// Looked up on first need and again whenever the held reference is empty, so the MainManager may
// appear later than this dialog.
MainManager* DialogManager::Main() {
    if (!m_mainManager.Get()) m_mainManager = FindService<MainManager>();
    return m_mainManager.Get();
}

// Without a MainManager the time scale is set directly. Resume then sets it to 1, not to whatever
// it was before.
void DialogManager::Pause() {
    if (MainManager* main = Main())
        main->PauseGame();
    else
        engine::Time::SetTimeScale(0);
}

void DialogManager::Resume() {
    if (MainManager* main = Main())
        main->ResumeGame();
    else
        engine::Time::SetTimeScale(1);
}

bool DialogManager::IsShowing() const {
    const engine::GameObject* panel = DialogPanel.Get();
    return panel && panel->activeSelf();
}

void DialogManager::SetTitle() {
    if (engine::Image* title = TittleImage.Get()) {
        const size_t i = GameVariables::IsEnglish() ? 0 : 1;
        // A list too short for the language leaves the current picture in place.
        if (i < TittleSprite.size()) title->SetSprite(TittleSprite[i]);
    }
}

// Grows the frame from the scale it has, normally the kClosedScale left by CloseDialog. The Kill
// stops a closing tween that is still running and would pull against this one.
void DialogManager::ScaleInFrame() {
    engine::GameObject* frame = NotEnoughPanel.Get();
    if (!frame) return;
    engine::Tweens::Kill(frame->transform());
    engine::Tweens::Scale(frame->transform(), 1.0f, kOpenDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true);
}

void DialogManager::ShowDialog(const std::string& detail, int index, int _itemIndex) {
    Pause();
    SetShown(DialogPanel, true);
    // Each opening has its own claim: an advertisement of an earlier opening pays nothing here.
    if (m_guard) m_guard->Close();
    m_guard = std::make_unique<RewardGuard>();
    m_kind = index;
    switch (index) {
        case kNotEnoughItem:
            SetTitle();
            // Kept in the member because PayItem reads it only after the advertisement has ended.
            itemIndex = _itemIndex;
            SetShown(NotifyPanel, false);
            SetShown(NotEnoughPanel, true);
            SetShown(OldNotEnoughItemPanel, false);
            SetTextShown(DialogText, false);
            SetShown(NotEnoughGoldPanel, false);
            SetShown(NotEnoughItemPanel, true);
            ScaleInFrame();
            // An index outside the list opens the offer without a picture.
            if (itemIndex >= 0 && itemIndex < static_cast<int>(ItemImage.size()))
                SetShown(ItemImage[static_cast<size_t>(itemIndex)], true);
            break;
        case kNotEnoughGold:
            SetTitle();
            SetShown(NotifyPanel, false);
            SetShown(NotEnoughPanel, true);
            SetShown(OldNotEnoughItemPanel, false);
            SetTextShown(DialogText, false);
            SetShown(NotEnoughGoldPanel, true);
            ScaleInFrame();
            SetShown(NotEnoughItemPanel, false);
            break;
        case kNotice:
            SetShown(NotifyPanel, true);
            SetTextShown(DialogText, true);
            if (engine::Text* text = DialogText.Get()) text->SetText(detail);
            SetShown(NotEnoughPanel, false);
            SetShown(NotEnoughGoldPanel, false);
            SetShown(NotEnoughItemPanel, false);
            // An older message left from an earlier opening would show through the notice.
            SetShown(OldNotEnoughItemPanel, false);
            break;
        default:
            if (engine::Text* text = OldNotEnoughText.Get()) text->SetText(detail);
            SetShown(NotifyPanel, false);
            SetShown(NotEnoughPanel, false);
            SetShown(OldNotEnoughItemPanel, true);
            SetTextShown(DialogText, true);
            break;
    }
}

void DialogManager::CloseDialog() {
    if (m_guard) m_guard->Close();
    if (engine::GameObject* frame = NotEnoughPanel.Get()) {
        engine::Tweens::Kill(frame->transform());
        // The panel is hidden in this same call, so the shrinking is not there to be seen: it
        // leaves the frame small for the next ScaleInFrame.
        engine::Tweens::Scale(frame->transform(), kClosedScale, kCloseDuration).SetEase(engine::Ease::InSine).SetUpdate(true);
    }
    SetShown(DialogPanel, false);
    // ShowDialog only turns a picture on, so all are turned off here. Otherwise a bomb offer
    // followed by a bait offer would show both.
    for (const engine::Ref<engine::GameObject>& picture : ItemImage) SetShown(picture, false);
    if (!GameVariables::IS_LOAD_SHOP && !GameVariables::IS_LOAD_RATING && !GameVariables::IS_LOAD_DIALOG &&
        !GameVariables::IS_LOAD_WAVE)
        Resume();
}

// ---- the offers --------------------------------------------------------------------------------

void DialogManager::OnClickGoToShop() {
    // CloseDialog may resume the game, so the pause has to come after it; in the other order the
    // shop could open over a running game.
    CloseDialog();
    MainManager* main = Main();
    if (!main) return;
    main->PauseGame();
    main->OnBtnShopUI();
}

void DialogManager::OnClickNotEnoughGoldButton() {
    if (!m_guard) return;
    engine::Ref<DialogManager> self(this);
    // The callback holds a Ref, not a bare this, because the advertisement can outlast the dialog
    // object.
    m_guard->ClaimWithAd(RewardGuard::AdPolicyShow("dialog_not_enough_gold", "reward_coin"), [self] {
        if (DialogManager* d = self.Get()) d->PayGold();
    });
}

void DialogManager::PayGold() {
    MainManager* main = Main();
    auto analytics = Analytics();
    if (analytics) analytics->TrackConversion("conversion_watch_ad_hard_currency");
    if (main) main->UpdateGoldText(kGoldOffer, GoldAccount::kOffer);
    if (analytics)
        analytics->TrackEventSoftCurrency("dialog_not_enough_gold", "iap_buy_done", "", "source_coin", kGoldOffer,
                                          "coin_by_ads", std::to_string(main ? main->GetCurrentLevel() : 0));
    CloseDialog();
}

void DialogManager::OnClickNotEnoughItemButton() {
    if (!m_guard) return;
    engine::Ref<DialogManager> self(this);
    m_guard->ClaimWithAd(RewardGuard::AdPolicyShow("dialog_not_enough_item", "reward_item"), [self] {
        if (DialogManager* d = self.Get()) d->PayItem();
    });
}

void DialogManager::PayItem() {
    // Kinds 0, 1 and 2 are paid. Anything else, such as the initial -1, only logs a warning; the
    // dialog closes either way.
    const int kind = itemIndex;
    if (kind >= 0 && kind < kItemKinds) {
        // The item manager keeps the counts the buttons show; without one the record takes it.
        if (ItemManager* items = FindService<ItemManager>())
            items->UpdateCount(kind, false);
        else if (GameData* record = _gameData ? _gameData : FindService<GameData>())
            record->AddMoreItem(kind, 1);
        if (auto analytics = Analytics()) analytics->TrackConversion("conversion_watch_ad_items");
        ReportItemReward(kind);
    } else {
        engine::Log::Warning("The item offer names no item kind ({}); nothing is given", kind);
    }
    CloseDialog();
}

// Indexes kItemReports without a check of its own, so call it only with a kind PayItem has tested.
// Kind 1, for example, reports fishing_bait.
void DialogManager::ReportItemReward(int kind) {
    auto analytics = Analytics();
    if (!analytics) return;
    const ItemReport& report = kItemReports[kind];
    analytics->TrackConversion(report.conversion, report.eventName);
    analytics->TrackEventItem("dialog_not_enough_item", "item_rewarded", "", "source_item", report.itemName, 1,
                              "booster_by_ads");
}

}  // namespace reef
