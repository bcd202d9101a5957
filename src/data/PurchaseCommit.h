#pragma once
// A purchase and its price reach the store in one commit: a process killed right after a buy
// comes back with both or with neither, never with the goods and the gold.

#include <functional>

namespace reef {

class GameData;

/// Writes the wallet of `data` (gold and shells, as they are in memory after the price was
/// taken), then whatever `writeGoods` sets (the bought cannon level, item count, relic, limit
/// step; set only, no Save of its own), and commits them together. Call it once both the price
/// and the goods have changed in memory. False (logged) when the store refused the commit; the
/// writes then stay pending for the next save.
bool CommitPurchase(const GameData& data, const std::function<void()>& writeGoods);

}  // namespace reef
