/*
 * Runs the shop's item list: it selects an entry, draws its price, counts and limits, and handles
 * buying it or taking it free. OnEnable loads the prices and then selects entry 0; SetIndex
 * redraws what depends on the selection. A purchase changes the stock, then the shells, then
 * commits and redraws. A free claim goes through m_freeGuard and comes back to OnGetFreeItem with
 * the entry fixed at the press. Other services are looked up at each use and checked for null, so
 * the panel still draws without them.
 */
#include "rewards/ShopItemManager.h"

#include "cannon/CannonLookups.h"
#include "cannon/ItemManager.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "data/PurchaseCommit.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/TutorialGate.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

namespace reef {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void Say(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// Switches the text's whole object, not just its string, so the count and the limits can take
// turns on screen.
void ShowText(const engine::Ref<engine::Text>& text, bool shown) {
    if (engine::Text* t = text.Get()) t->gameObject().SetActive(shown);
}

std::string LevelText() {
    GameData* data = FindService<GameData>();
    return std::to_string(data ? data->GetLevelStage() : 1);
}

}  // namespace

void ShopItemManager::Awake() {
    ServiceManager::AddService<ShopItemManager>(this);
    m_registered = true;
}

void ShopItemManager::OnDestroy() {
    // An advertisement may still be running; closing the guard first makes its outcome pay
    // nothing.
    m_freeGuard.Close();
    if (m_registered) ServiceManager::RemoveService<ShopItemManager>(this);
    m_registered = false;
}

void ShopItemManager::OnEnable() {
    // Prices come first because SetIndex draws the price and the buy button from PriceTag.
    if (const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>())
        SetUpRemote(config->GetConfigShop().booster_price);
    SetIndex(0);
}

void ShopItemManager::SetUpRemote(const std::vector<int>& boosterPrice) {
    for (size_t i = 0; i < PriceTag.size(); ++i) {
        // A short table leaves the rest alone: from the built-in prices, {50, -1} gives 50, 8, 8,
        // 10.
        if (i >= boosterPrice.size()) break;
        if (boosterPrice[i] < 0) {
            engine::Log::Warning("The shop table's price {} of entry {} is negative; {} stays", boosterPrice[i], i,
                                 PriceTag[i]);
            continue;
        }
        PriceTag[i] = boosterPrice[i];
    }
}

int ShopItemManager::Shells() const {
    // The running game's cash is preferred; the record's shells serve when there is no
    // MainManager, and 0 when neither exists.
    if (const MainManager* main = FindService<MainManager>()) return main->GetCurrentCash();
    const GameData* data = FindService<GameData>();
    return data ? data->GetCurrentShell() : 0;
}

bool ShopItemManager::StockFull(int index) const {
    const ItemManager* items = FindService<ItemManager>();
    if (!items) return false;
    // The regeneration entry is limited by its number of steps, the other three by items held.
    return index == kCoinRegenEntry ? items->GetCoinRegenCount() >= ItemManager::kMaxCoinRegenCount
                                    : items->GetCountItem(index) >= ItemManager::kMaxCount;
}

bool ShopItemManager::CanBuy() const {
    // A full stock would take the shells and add nothing.
    return Shells() >= PriceTag[static_cast<size_t>(CurrentIndex)] && !StockFull(CurrentIndex);
}

void ShopItemManager::SetIndex(int index) {
    // This check keeps the selection within 0 to 3, which CanBuy, SetPrice and OnBtnBuy rely on
    // when they index PriceTag unchecked.
    if (index < 0 || index >= kEntries) return;
    CurrentIndex = index;
    for (size_t i = 0; i < SelectFrames.size(); ++i) Show(SelectFrames[i], static_cast<int>(i) == index);
    if (engine::Image* picture = ItemImage.Get()) {
        if (static_cast<size_t>(index) < ItemSprites.size()) picture->SetSprite(ItemSprites[static_cast<size_t>(index)]);
        picture->SetNativeSize();
    }
    const bool regen = index == kCoinRegenEntry;
    // Regeneration has limits instead of a count, so the two branches show opposite labels;
    // SetCurrentCount hides the limits itself.
    if (regen) {
        ShowText(CountText, false);
        RefreshLimits();
    } else {
        SetCurrentCount(index);
    }
    SetPrice();
    SetCoinRegenUI(regen);
    // All pointers go off first, so at most one is left on, and none for regeneration.
    for (const engine::Ref<engine::GameObject>& pointer : TutorialPointers) Show(pointer, false);
    if (!regen) {
        // Only while the tutorial runs: a switched-off tutorial never leaves its first state.
        const GameData* data = FindService<GameData>();
        const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
        const int step = data && config ? EffectiveTutorialStep(*data, config->GetConfigFish()) : kTutorialDoneStep;
        if (data && !data->GetIsDoneTutorial() && step <= kLastShopTutorialStep &&
            static_cast<size_t>(index) < TutorialPointers.size())
            Show(TutorialPointers[static_cast<size_t>(index)], true);
    }
    currentItem = kItemNames[static_cast<size_t>(index)];
    currentValue = regen ? kFreeGold : 1;
    RefreshCards();
}

void ShopItemManager::RefreshCards() {
    const ItemManager* items = FindService<ItemManager>();
    for (size_t i = 0; i < CardTexts.size() && i < static_cast<size_t>(kEntries); ++i) {
        const int value = !items ? 0
                          : static_cast<int>(i) == kCoinRegenEntry ? items->GetCurrentLimitGoldRegen()
                                                                   : items->GetCountItem(static_cast<int>(i));
        // A stock of 3 reads x3, while the regeneration card shows its limit as a bare number.
        Say(CardTexts[i], (static_cast<int>(i) == kCoinRegenEntry ? "" : "x") + std::to_string(value));
    }
}

void ShopItemManager::SetCurrentCount(int index) {
    const ItemManager* items = FindService<ItemManager>();
    thisCount = items ? items->GetCountItem(index) : 0;
    ShowText(CountText, true);
    ShowText(CurrentLimitText, false);
    ShowText(NextLimitText, false);
    Say(CountText, fmt::format("{}: {}", GameVariables::Pick("Current count", "Số lượng hiện có"), thisCount));
}

void ShopItemManager::RefreshLimits() {
    const ItemManager* items = FindService<ItemManager>();
    ShowText(CurrentLimitText, true);
    ShowText(NextLimitText, true);
    Say(CurrentLimitText, fmt::format("{}: {}", GameVariables::Pick("Current limit", "Giới hạn hiện tại"),
                                      items ? items->GetCurrentLimitGoldRegen() : 0));
    Say(NextLimitText, fmt::format("{}: {}", GameVariables::Pick("Next limit", "Giới hạn tiếp theo"),
                                   items ? items->GetNextLimitGoldRegen() : 0));
}

void ShopItemManager::SetPrice() {
    const int price = PriceTag[static_cast<size_t>(CurrentIndex)];
    Say(PriceText, fmt::format("{}{}", price, GameVariables::Pick(" Buy", " Mua")));
    const bool affordable = CanBuy();
    if (engine::Button* buy = BuyButton.Get()) {
        buy->SetInteractable(affordable);
        if (engine::Image* art = buy->GetComponent<engine::Image>()) {
            const size_t sprite = affordable ? 0 : 1;
            if (sprite < BuySprites.size()) art->SetSprite(BuySprites[sprite]);
        }
    }
}

void ShopItemManager::SetCoinRegenUI(bool isEnabled) {
    Show(GoldCaption, isEnabled);
    Show(GoldIcon, isEnabled);
    Show(FreeCaption, !isEnabled);
}

void ShopItemManager::OnBtnBuy() {
    // Index and price are read once, so the stock update and the shells charged use the same
    // figures.
    const int index = CurrentIndex;
    const int price = PriceTag[static_cast<size_t>(index)];
    MainManager* main = FindService<MainManager>();
    ItemManager* items = FindService<ItemManager>();
    // Checked again here, as shells or stock may have changed since SetPrice last set the button.
    if (!main || !items || !CanBuy()) return;
    std::shared_ptr<Ambrix::IFirebaseAnalytics> a = cannon::GameAnalytics();
    // The increment comes before the analytics test, so purchases count without analytics too;
    // only the tenth sends the event.
    if (++buyCount == 10 && a) a->TrackConversion("conversion_buy_10_items");
    if (index == kCoinRegenEntry) {
        items->UpdateCount(index, true, price);
        main->UpdateCashText(-price);
        RefreshLimits();
    } else {
        // Regeneration purchases skip this counter; events go out at 2, 3 and 5.
        ++buyItemByShell;
        if (a && (buyItemByShell == 2 || buyItemByShell == 3 || buyItemByShell == 5))
            a->TrackConversion(fmt::format("conversion_buy_items_by_shell_{}_times", buyItemByShell));
        ++thisCount;
        items->UpdateCount(index, true, price);
        main->UpdateCashText(-price);
        SetCurrentCount(index);
    }
    // Runs after stock and shells have both changed, so the commit covers the finished purchase.
    if (GameData* data = FindService<GameData>())
        CommitPurchase(*data, [data] { data->WriteItemStocks(); });
    // Spending may put the next one out of reach: with 10 shells and a price of 8, the 2 left turn
    // the button off.
    SetPrice();
    RefreshCards();
}

void ShopItemManager::OnBtnFreeAd() {
    // The reward is the entry chosen now, not whatever is selected when the advertisement ends.
    const int index = CurrentIndex;
    // The callback may come after the shop is gone, so it goes through a reference tested at that
    // moment.
    engine::Ref<ShopItemManager> self(this);
    // The guard is repeatable, so another claim may start once this one is paid or has failed. A
    // refused press returns false, which is ignored, and nothing happens.
    m_freeGuard.ClaimWithAd(ShowRewarded ? ShowRewarded
                                          : RewardGuard::AdPolicyShow(kAdScene, kItemNames[static_cast<size_t>(index)]),
                            [self, index] {
                                if (ShopItemManager* shop = self.Get()) shop->OnGetFreeItem(index);
                            });
}

void ShopItemManager::OnGetFreeItem(int index) {
    if (index < 0 || index >= kEntries) return;
    const char* name = kItemNames[static_cast<size_t>(index)];
    const bool regen = index == kCoinRegenEntry;
    std::shared_ptr<Ambrix::IFirebaseAnalytics> a = cannon::GameAnalytics();
    if (a) {
        a->TrackEventReward("dialog_shop", "reward_claim", name, regen ? kFreeGold : 1);
        a->TrackConversion("conversion_watch_ad_items");
    }
    if (GameData* data = FindService<GameData>()) {
        data->SetBuyItemByAd(1);
        const int byAd = data->GetBuyItemByAd();
        // Read back after the update; only the values 2, 3 and 4 send an event.
        if (a && byAd >= 2 && byAd <= 4) a->TrackConversion(fmt::format("conversion_buy_item_by_ad_{}_time", byAd));
    }
    if (regen) {
        if (MainManager* main = FindService<MainManager>()) main->UpdateGoldText(kFreeGold, GoldAccount::kShop);
        if (index == CurrentIndex) RefreshLimits();
        RefreshCards();
        if (a) {
            a->TrackEventItem("dialog_shop", "iap_buy_done", "", "source_coin", "coin-regen", kFreeGold, LevelText());
            a->TrackConversion("conversion_buy_coin_regeneration_with_ad");
        }
        return;
    }
    // No price is passed, unlike in OnBtnBuy, since no shells were spent.
    if (ItemManager* items = FindService<ItemManager>()) items->UpdateCount(index, false);
    // CountText belongs to the selection: if bait (1) was earned while the bomb (0) is now
    // selected, the text keeps the bomb's count and the bait's card shows the gain.
    if (index == CurrentIndex) SetCurrentCount(index);
    RefreshCards();
    if (a) {
        a->TrackEventItem("dialog_shop", "item_rewarded", "", "source_item", name, 1, "booster_by_ads");
        a->TrackConversion(fmt::format("conversion_buy_{}_with_ad", name));
    }
}

}  // namespace reef
