#pragma once
// The shop's items tab: the bomb, the bait, the shock gun and a step of the coin-regeneration
// limit, each bought for shells or taken for free after a rewarded advertisement (the
// regeneration entry then gives 100 gold instead of a step). The buy button is lit exactly when
// the player's shells reach the price (and the stock is not full); purchases go to the item
// manager, which keeps and reports them at the price charged here, and each is committed to the
// store together with the shells it cost. The free button goes through a reward guard, and its reward is
// the entry chosen when the advertisement was asked for, whatever is selected when it ends.
//
// It sits on the items panel (prices and selection are renewed each time the tab shows) and
// registers in the ServiceManager while it exists. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "rewards/RewardGuard.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class ShopItemManager : public engine::Component {
public:
    static constexpr int kEntries = 4;
    static constexpr int kCoinRegenEntry = 3;
    /// Prices before the shop table is read.
    static constexpr std::array<int, kEntries> kBuiltInPrices{40, 8, 8, 10};
    /// Analytics names of the entries.
    static constexpr std::array<const char*, kEntries> kItemNames{"fire_bomb", "fishing_bait", "electric_shock",
                                                                  "coin-regen"};
    /// Gold the regeneration entry gives by advertisement.
    static constexpr int kFreeGold = 100;
    /// The tutorial points at the entries up to this step.
    static constexpr int kLastShopTutorialStep = 12;
    /// The advertisement's scene name.
    static constexpr const char* kAdScene = "dialog_shop";

    // ---- scene fields ------------------------------------------------------------------------
    /// One selection frame, one picture sprite and one tutorial pointer per entry.
    std::vector<engine::Ref<engine::GameObject>> SelectFrames, TutorialPointers;
    std::vector<const engine::Sprite*> ItemSprites;
    engine::Ref<engine::Image> ItemImage;
    /// Each entry card's own count (the regeneration card: the current limit).
    std::vector<engine::Ref<engine::Text>> CardTexts;
    engine::Ref<engine::Text> CountText, CurrentLimitText, NextLimitText, PriceText;
    engine::Ref<engine::Button> BuyButton;
    /// The buy button's sprites: lit, dim.
    std::vector<const engine::Sprite*> BuySprites;
    /// The advertisement button's captions: the free item, and 100 gold with its icon.
    engine::Ref<engine::GameObject> FreeCaption, GoldCaption, GoldIcon;
    /// How the rewarded advertisement is shown; empty, through the registered ad policy.
    RewardGuard::RewardedShow ShowRewarded;

    // ---- state -------------------------------------------------------------------------------
    std::array<int, kEntries> PriceTag = kBuiltInPrices;
    int CurrentIndex = 0;
    std::string currentItem = kItemNames[0];
    int currentValue = 1;
    int thisCount = 0;
    /// Purchases made while the tab exists: all of them, and those of items with shells.
    int buyCount = 0;
    int buyItemByShell = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Selects entry `index` (0 to 3; others are ignored).
    void SetIndex(int index);
    /// The entry buttons are named by their index.
    void OnBtnSelect(int button) { SetIndex(button); }
    void OnBtnBuy();
    /// Asks for a rewarded advertisement for the selected entry.
    void OnBtnFreeAd();
    /// The advertisement for entry `index` was watched.
    void OnGetFreeItem(int index);
    /// The price text and the buy button's state.
    void SetPrice();
    void SetCurrentCount(int index);
    void SetCoinRegenUI(bool isEnabled);
    /// Takes the prices from the shop table (entries it lacks, or damaged, keep theirs).
    void SetUpRemote(const std::vector<int>& boosterPrice);

    /// The buy button can be pressed: the shells reach the price and the stock is not full.
    bool CanBuy() const;
    /// The free button's guard accepts a press.
    bool CanClaimFree() const { return m_freeGuard.CanClaim(); }

private:
    int Shells() const;
    /// Entry `index` holds as many as a stock may.
    bool StockFull(int index) const;
    void RefreshLimits();
    void RefreshCards();

    RewardGuard m_freeGuard{true};
    bool m_registered = false;
};

}  // namespace reef
