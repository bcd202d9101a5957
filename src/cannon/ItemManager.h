#pragma once
// The player's stock of items: bombs, baits and shock guns, and the coin-regeneration steps that
// raise the gold limit below which coins regenerate. It shows the three counts on the item
// buttons, writes every change to the player record at once (GameData::SetItem), and answers the
// regeneration limit.
//
// Granting items from elsewhere (rewards, VIP, dialogs, expedition):
//   - UpdateCount(index, amount) with the record's order (0 bomb, 1 bait, 2 shock gun, 3 coin
//     regeneration) adds to the count, stores it and refreshes its text;
//   - UpdateCountByExpedition(index, amount) does the same in the expedition's order;
//   - a component that changed the record's counts itself calls UpdateAllItemCount() (all three)
//     or UpdateBombCountTextInGame() (the bomb): both take the counts from the record into the
//     manager, so the next use starts from what the record holds, and show them.
// Counts never go below 0 through a use (a button with none left does not use one) and adding
// saturates at kMaxCount.
//
// Starting counts (Start): the record is read as it stands when the scene starts (before the
// scene controller counts this start as played), and the counts are set once the configuration
// tables are there:
//   - first play, nothing carried over from the legacy save: all 0 with the tutorial switched
//     on (it hands out its own items), 3 of each item without it;
//   - a later play, nothing carried over, tutorial not finished (isDoneTutorial) and switched
//     off: the stored counts, each item raised to 3 when it holds 2 or less;
//   - otherwise the stored counts.
// Stored counts outside 0..kMaxCount (and regeneration steps outside 0..kMaxCoinRegenCount) are
// damaged data: they are clamped, with a warning, and never add items or raise the limit.
//
// Registers in the ServiceManager when it wakes and leaves when destroyed. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Ambrix {
class IFirebaseAnalytics;
}

namespace reef {

class GameData;
class ItemController;
class MainManager;

class ItemManager : public engine::Component {
public:
    /// Items of each kind a new player starts with when the tutorial is off; and the floor the
    /// counts are raised to at a later start before that tutorial is marked done.
    static constexpr int kStartingItems = 3;
    /// Largest count a stock may hold.
    static constexpr int kMaxCount = 999999;
    /// Largest number of regeneration steps a record may hold.
    static constexpr int kMaxCoinRegenCount = 10000;
    /// Shell prices of the shop before its table is read (0 bomb, 1 bait, 2 shock gun, 3 one
    /// regeneration step): what a purchase reports when the shop names no price.
    static constexpr int kShellPrices[4] = {40, 8, 8, 10};

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<engine::Text> BombCountText, ShockGunCountText, BaitCountText;
    /// The regeneration limit before steps, and the limit each step adds; replaced at start by
    /// the shop table's values.
    int BaseCoinRegenLimit = 200;
    int CoinRegenUpgradePerCount = 25;
    /// Where each item button rests.
    engine::Ref<engine::GameObject> BombObject, BaitObject, ShockGunObject;
    /// The three item buttons.
    std::vector<engine::Ref<ItemController>> _ItemControllers;

    // ---- state --------------------------------------------------------------------------------
    int BombCount = 0;
    int ShockGunCount = 0;
    int BaitCount = 0;
    int CoinRegenCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// True once the starting counts are set.
    bool IsStarted() const { return m_started; }

    // ---- counts -------------------------------------------------------------------------------
    /// Add `count`, store the total (SetItem 0 / 1 / 2) and show it. The bomb also tells a
    /// running tutorial its total.
    void UpdateBombCount(int count);
    void UpdateBaitCount(int count);
    void UpdateShockGunCount(int count);
    /// Add `count` regeneration steps and store them (SetItem 3); no text.
    void UpdateCoinRegenCount(int count);
    /// Add `amount` to 0 bomb, 1 bait, 2 shock gun or 3 coin regeneration; other indexes do nothing.
    void UpdateCount(int index, int amount);
    /// Add one of item `index` (0 to 3). `isBuy`: bought in the shop with shells, which is
    /// reported (price and item); false (an advertisement's gift) reports nothing. The price
    /// reported is the shop table's (kShellPrices without one).
    void UpdateCount(int index, bool isBuy);
    /// The same, reporting `shellPrice`: the price the shop charged.
    void UpdateCount(int index, bool isBuy, int shellPrice);
    /// Expedition rewards, in the expedition's order (0 bomb, 1 shock gun, 2 bait).
    void UpdateCountByExpedition(int index, int value);

    /// 0 bomb, 1 bait, 2 shock gun; any other index 0.
    int GetCountItem(int index) const;
    int GetBombCount() const { return BombCount; }
    int GetBaitCount() const { return BaitCount; }
    int GetShockGunCount() const { return ShockGunCount; }
    int GetCoinRegenCount() const { return CoinRegenCount; }

    // ---- coin-regeneration limit ---------------------------------------------------------------
    /// BaseCoinRegenLimit + CoinRegenUpgradePerCount x CoinRegenCount.
    int GetCurrentLimitGoldRegen() const;
    /// The same with one more step.
    int GetNextLimitGoldRegen() const;
    /// The gold shown is below the current limit.
    bool CheckRegenAvailable() const;
    /// Current limit minus the gold when positive, else 0.
    int GetDifferenceGold() const;

    // ---- display ------------------------------------------------------------------------------
    /// Takes the bomb, bait and shock-gun counts from the record and shows them.
    void UpdateAllItemCount();
    /// Takes the bomb count from the record and shows it.
    void UpdateBombCountTextInGame();
    /// Every item button accepts a drag exactly when `isEnabled` is set.
    void OnEnableAllItem(bool isEnabled);

private:
    GameData* Record();
    int CurrentGold() const;
    /// Sets the starting counts once the configuration is there; true when done.
    bool TryStartCounts();
    void ShowCounts();
    void Store(int index, int total);
    std::string CurrentLevelText() const;

    engine::Ref<MainManager> m_mainManager;
    GameData* m_gameData = nullptr;
    bool m_registered = false;
    bool m_started = false;
    /// The record as the scene found it (before the controller counts this start).
    bool m_snapshotTaken = false;
    int m_playedAtStart = 0;
    bool m_changingDataAtStart = false;
};

}  // namespace reef
