/*
 * Keeps the live item counts and writes its own changes back to the player record. Awake registers
 * the service and notes how often the game had been played; Start, then Update on later frames,
 * calls TryStartCounts until the configuration and the record are there, and that call sets the
 * counts once. Later changes go through the four single-item update methods, which move a count
 * inside its range, store the new total and, except for coin regeneration, refresh its text and
 * pop its slot. The gold limit is computed on demand from the regeneration steps.
 */
#include "cannon/ItemManager.h"

#include "cannon/CannonLookups.h"
#include "cannon/Item.h"
#include "cannon/ItemController.h"
#include "data/ConfigShop.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/Fishes.h"
#include "data/GameData.h"
#include "data/Saturating.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/MainManager.h"

#include <algorithm>
#include <climits>
#include <string>

namespace reef {
namespace {

/// A count moved by `amount`, held within 0..kMaxCount (a use at 0 never stores -1).
int StockAfter(int count, int amount) {
    // The sum is taken in 64 bits, so even a full stock plus the largest int cannot overflow
    // before the clamp: 999998 + 5 gives 1000003 and is held at 999999, while 2 - 3 gives -1 and
    // is held at 0.
    const long long total = static_cast<long long>(count) + amount;
    return static_cast<int>(std::clamp<long long>(total, 0, ItemManager::kMaxCount));
}

/// A stored count as the manager may hold it: outside 0..max it is damaged and clamped.
int StoredCount(int value, int max, const char* what) {
    if (value >= 0 && value <= max) return value;
    const int kept = std::clamp(value, 0, max);
    engine::Log::Warning("The stored {} count {} is out of range; using {}", what, value, kept);
    return kept;
}

void Show(const engine::Ref<engine::Text>& text, int count) {
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(count));
}

/// A slot that received items pops once, so a grant is seen even while paused.
void Pulse(const engine::Ref<engine::GameObject>& slot, int added) {
    engine::GameObject* go = slot.Get();
    if (!go || added <= 0) return;
    // An earlier tween on the slot is killed first, so that two quick grants do not run two
    // punches on the same scale.
    engine::Tweens::Kill(go->transform(), true);
    engine::Tweens::PunchScale(go->transform(), {0.25f, 0.25f, 0}, 0.35f, 6, 0.6f).SetUpdate(true);
}

}  // namespace

void ItemManager::Awake() {
    if (!m_registered) {
        ServiceManager::AddService<ItemManager>(this);
        m_registered = true;
    }
    // The scene controller's wake has (re)loaded the record; its scene start will count this
    // start as played, so the record is read now, as this start found it.
    if (GameData* data = cannon::Registered<GameData>()) {
        m_gameData = data;
        m_playedAtStart = data->GetGamePlayedCount();
        m_changingDataAtStart = data->GetChangingData();
        m_snapshotTaken = true;
    }
}

void ItemManager::Start() {
    m_mainManager = cannon::Registered<MainManager>();
    if (!m_gameData) m_gameData = cannon::Registered<GameData>();
    // The flag keeps the values taken in Awake from being replaced here, because by now the scene
    // start may have counted this play: a new player would then read 1 instead of 0 and miss the
    // first-play branch of TryStartCounts.
    if (!m_snapshotTaken && m_gameData) {
        m_playedAtStart = m_gameData->GetGamePlayedCount();
        m_changingDataAtStart = m_gameData->GetChangingData();
        m_snapshotTaken = true;
    }
    TryStartCounts();
}

void ItemManager::Update() {
    if (!m_started) TryStartCounts();
}

void ItemManager::OnDestroy() {
    if (m_registered) ServiceManager::RemoveService<ItemManager>(this);
    m_registered = false;
}

bool ItemManager::TryStartCounts() {
    if (m_started) return true;
    if (!m_mainManager.Get()) m_mainManager = cannon::Registered<MainManager>();
    const FirebaseRemoteConfigManager* config = cannon::Registered<FirebaseRemoteConfigManager>();
    // The tables come with the end of the start-up sequence; the counts depend on them.
    const MainManager* main = m_mainManager.Get();
    // One of the two is enough. With the main manager initialised but no remote configuration, the
    // limits keep the values set on the component and the tutorial switch comes from the fish
    // table.
    if (!config && !(main && main->IsInitialised())) return false;
    GameData* data = Record();
    if (!data) return false;
    // Set after the last early return, so a failed attempt changes no count and is tried again,
    // while a successful one cannot run twice and overwrite items gained since.
    m_started = true;

    if (config) {
        BaseCoinRegenLimit = config->configShop.BaseCoinRegenLimit;
        CoinRegenUpgradePerCount = config->configShop.CoinRegenUpgradePerCount;
    }
    const int tutorialEnabled = config ? config->configFish.IsTutorialEnabled : cannon::FishTable().IsTutorialEnabled;

    const int bomb = StoredCount(data->current_bomb, kMaxCount, "bomb");
    const int bait = StoredCount(data->current_bait, kMaxCount, "bait");
    const int shock = StoredCount(data->current_shockgun, kMaxCount, "shock gun");
    const int regen = StoredCount(data->current_gold_regen_count, kMaxCoinRegenCount, "coin regeneration");

    // A first play ignores the stored counts. A switch of exactly 1 gives 0 of each item, any
    // other value gives 3.
    if (m_playedAtStart == 0 && !m_changingDataAtStart) {
        const int items = tutorialEnabled == 1 ? 0 : kStartingItems;
        BombCount = BaitCount = ShockGunCount = items;
        CoinRegenCount = 0;
    } else if (m_playedAtStart > 0 && !m_changingDataAtStart && !data->GetIsDoneTutorial() && tutorialEnabled == 0) {
        // Read from the finished flag, not the step: with the tutorial off the step never moves,
        // and the top-up would come back at every start.
        BombCount = std::max(bomb, kStartingItems);
        // Stored counts of 5, 1 and 0 become 5, 3 and 3: the floor raises small stocks and takes
        // nothing from larger ones.
        BaitCount = std::max(bait, kStartingItems);
        ShockGunCount = std::max(shock, kStartingItems);
        CoinRegenCount = 0;
    } else {
        BombCount = bomb;
        BaitCount = bait;
        ShockGunCount = shock;
        CoinRegenCount = regen;
    }
    // Written back at once, so that the record holds the clamped or starting values too and a
    // later UpdateAllItemCount reads the same counts.
    Store(ItemIndex::kBomb, BombCount);
    Store(ItemIndex::kBait, BaitCount);
    Store(ItemIndex::kShockGun, ShockGunCount);
    Store(ItemIndex::kCoinRegen, CoinRegenCount);
    ShowCounts();
    return true;
}

GameData* ItemManager::Record() {
    if (!m_gameData) m_gameData = cannon::Registered<GameData>();
    return m_gameData;
}

int ItemManager::CurrentGold() const {
    // The main manager's running total is preferred; the record's gold is the fallback, then 0.
    // Being const, the method does not keep the services it finds.
    if (const MainManager* main = m_mainManager.Get()) return main->TotalGold;
    if (const MainManager* main = cannon::Registered<MainManager>()) return main->TotalGold;
    const GameData* data = cannon::Registered<GameData>();
    return data ? data->current_gold : 0;
}

void ItemManager::Store(int index, int total) {
    if (GameData* data = Record()) data->SetItem(index, total);
}

void ItemManager::ShowCounts() {
    Show(BombCountText, BombCount);
    Show(BaitCountText, BaitCount);
    Show(ShockGunCountText, ShockGunCount);
}

std::string ItemManager::CurrentLevelText() const {
    const MainManager* main = m_mainManager.Get() ? m_mainManager.Get() : cannon::Registered<MainManager>();
    return std::to_string(main ? main->GetCurrentLevel() : 0);
}

// ---- counts ------------------------------------------------------------------------------------

void ItemManager::UpdateBombCount(int count) {
    BombCount = StockAfter(BombCount, count);
    Store(ItemIndex::kBomb, BombCount);
    Show(BombCountText, BombCount);
    Pulse(BombObject, count);
    const GameData* data = Record();
    if (data && !data->GetIsDoneTutorial())
        cannon::CallLinked<TutorialManager>(ItemController::Links().setBombTutorialAmount, BombCount);
}

void ItemManager::UpdateBaitCount(int count) {
    BaitCount = StockAfter(BaitCount, count);
    Store(ItemIndex::kBait, BaitCount);
    Show(BaitCountText, BaitCount);
    Pulse(BaitObject, count);
}

void ItemManager::UpdateShockGunCount(int count) {
    ShockGunCount = StockAfter(ShockGunCount, count);
    Store(ItemIndex::kShockGun, ShockGunCount);
    Show(ShockGunCountText, ShockGunCount);
    Pulse(ShockGunObject, count);
}

void ItemManager::UpdateCoinRegenCount(int count) {
    // The first clamp allows 999999, the second narrows that to the regeneration maximum: 9999 + 5
    // gives 10004 and is held at 10000.
    CoinRegenCount = std::clamp(StockAfter(CoinRegenCount, count), 0, kMaxCoinRegenCount);
    Store(ItemIndex::kCoinRegen, CoinRegenCount);
}

void ItemManager::UpdateCount(int index, int amount) {
    switch (index) {
        case ItemIndex::kBomb: UpdateBombCount(amount); break;
        case ItemIndex::kBait: UpdateBaitCount(amount); break;
        case ItemIndex::kShockGun: UpdateShockGunCount(amount); break;
        case ItemIndex::kCoinRegen: UpdateCoinRegenCount(amount); break;
        default: break;
    }
}

void ItemManager::UpdateCount(int index, bool isBuy) {
    if (index < 0 || index > ItemIndex::kCoinRegen) return;
    int price = kShellPrices[index];
    if (const FirebaseRemoteConfigManager* config = cannon::Registered<FirebaseRemoteConfigManager>()) {
        // The table overrides the built-in price only where it has an entry that is not negative.
        // With two entries, index 2 keeps the built-in 8; an entry of 0 counts as a price.
        const std::vector<int>& table = config->GetConfigShop().booster_price;
        if (static_cast<size_t>(index) < table.size() && table[static_cast<size_t>(index)] >= 0)
            price = table[static_cast<size_t>(index)];
    }
    UpdateCount(index, isBuy, price);
}

void ItemManager::UpdateCount(int index, bool isBuy, int shellPrice) {
    if (index < 0 || index > ItemIndex::kCoinRegen) return;
    // The literal has to stay an int, which selects the overload that adds an amount. Passing true
    // would select the overload above, which calls this method again without end.
    UpdateCount(index, 1);
    // The item is already granted and stored here, so a gift or missing analytics ends only the
    // reporting.
    if (!isBuy) return;
    std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics = cannon::GameAnalytics();
    if (!analytics) return;
    const std::string level = CurrentLevelText();
    analytics->TrackEventSoftCurrency("dialog_shop", "item_buy_done", "sink_shell", "", shellPrice);
    // Runs after the step was added, so the reported limit is the new one: the first step on the
    // default values reports 200 + 25 x 1 = 225.
    if (index == ItemIndex::kCoinRegen) {
        analytics->TrackEventItem("dialog_shop", "item_buy_done", "", "source_coin", "coin-regen",
                                  GetCurrentLimitGoldRegen(), level);
        return;
    }
    analytics->TrackEventItem("dialog_shop", "item_buy_done", "", "source_item",
                              std::string(ItemTrackName(static_cast<Item>(index))), 1, level);
}

void ItemManager::UpdateCountByExpedition(int index, int value) {
    // The expedition swaps bait and shock gun, so its index is translated first: its 1 is the
    // record's 2. A negative result grants nothing.
    const int recordIndex = RecordIndexOfExpeditionItem(index);
    if (recordIndex >= 0) UpdateCount(recordIndex, value);
}

int ItemManager::GetCountItem(int index) const {
    switch (index) {
        case ItemIndex::kBomb: return BombCount;
        case ItemIndex::kBait: return BaitCount;
        case ItemIndex::kShockGun: return ShockGunCount;
        default: return 0;
    }
}

// ---- coin-regeneration limit -------------------------------------------------------------------

int ItemManager::GetCurrentLimitGoldRegen() const {
    // Saturating arithmetic keeps large configured values from wrapping round to a negative limit.
    // On the default values, 4 steps give 200 + 25 x 4 = 300.
    return SaturatingAdd(BaseCoinRegenLimit, SaturatingMul(CoinRegenUpgradePerCount, CoinRegenCount));
}

int ItemManager::GetNextLimitGoldRegen() const {
    return SaturatingAdd(BaseCoinRegenLimit, SaturatingMul(CoinRegenUpgradePerCount, SaturatingAdd(CoinRegenCount, 1)));
}

// Strictly below: with a limit of 300, gold of 299 gives true and 300 gives false.
bool ItemManager::CheckRegenAvailable() const { return CurrentGold() < GetCurrentLimitGoldRegen(); }

int ItemManager::GetDifferenceGold() const { return std::max(SaturatingSub(GetCurrentLimitGoldRegen(), CurrentGold()), 0); }

// ---- display -----------------------------------------------------------------------------------

void ItemManager::UpdateAllItemCount() {
    // Without a record the present counts stay and are shown again. Regeneration steps are not
    // reloaded, and a value clamped here is not written back until the next change of that count.
    if (const GameData* data = Record()) {
        BombCount = StoredCount(data->current_bomb, kMaxCount, "bomb");
        BaitCount = StoredCount(data->current_bait, kMaxCount, "bait");
        ShockGunCount = StoredCount(data->current_shockgun, kMaxCount, "shock gun");
    }
    ShowCounts();
}

void ItemManager::UpdateBombCountTextInGame() {
    // The record changed behind the manager (a gift paid bombs into it): the next use must
    // start from the record's count, or it would write back the old one minus one.
    if (const GameData* data = Record()) BombCount = StoredCount(data->current_bomb, kMaxCount, "bomb");
    Show(BombCountText, BombCount);
}

void ItemManager::OnEnableAllItem(bool isEnabled) {
    for (const engine::Ref<ItemController>& button : _ItemControllers)
        if (ItemController* c = button.Get()) c->OnEnableAllItem(isEnabled);
}

}  // namespace reef
