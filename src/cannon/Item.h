#pragma once
// The three usable items and the two orders their counts are kept in.
//
// The player record, the shop and ItemManager::UpdateCount number the counts 0 bomb, 1 bait,
// 2 shock gun, 3 coin-regeneration step. The expedition's reward table lists its items as
// 0 bomb, 1 shock gun, 2 bait. RecordIndexOfExpeditionItem is the one place that turns the
// second order into the first.

#include <string_view>

namespace reef {

enum class Item : int { Bomb = 0, Bait = 1, ShockGun = 2 };

/// Count indexes of the player record (GameData::SetItem) and ItemManager::UpdateCount.
namespace ItemIndex {
inline constexpr int kBomb = 0;
inline constexpr int kBait = 1;
inline constexpr int kShockGun = 2;
inline constexpr int kCoinRegen = 3;
}  // namespace ItemIndex

/// Item indexes of the expedition's reward table.
namespace ExpeditionItem {
inline constexpr int kBomb = 0;
inline constexpr int kShockGun = 1;
inline constexpr int kBait = 2;
}  // namespace ExpeditionItem

/// The record's count index of expedition item `expeditionIndex`, or -1 for an index that names
/// no item.
constexpr int RecordIndexOfExpeditionItem(int expeditionIndex) {
    switch (expeditionIndex) {
        case ExpeditionItem::kBomb: return ItemIndex::kBomb;
        case ExpeditionItem::kShockGun: return ItemIndex::kShockGun;
        case ExpeditionItem::kBait: return ItemIndex::kBait;
        default: return -1;
    }
}

/// True for 0, 1 and 2.
constexpr bool IsItem(int value) { return value >= 0 && value <= 2; }

/// The enumeration's own name: "Bomb", "Bait", "ShockGun" (the older not-enough message).
std::string_view ItemEnumName(Item item);
/// The analytics name: "fire_bomb", "fishing_bait", "electric_shock".
std::string_view ItemTrackName(Item item);
/// The play report's name: "bomb", "bait", "shock_gun".
std::string_view ItemReportName(Item item);
/// The task counted when the item is used: 13 bomb, 14 bait, 15 shock gun.
int ItemTaskId(Item item);

}  // namespace reef
