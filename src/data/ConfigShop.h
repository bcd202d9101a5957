#pragma once
// The shop table ("Data/shop_config").

#include <vector>

namespace reef {

struct ConfigShop {
    /// Entries of booster_price: one per item of the shop's items tab.
    static constexpr int kBoosterItems = 4;
    /// Coin-regeneration ceiling before upgrades.
    int BaseCoinRegenLimit = 0;
    /// Ceiling added per coin-regeneration upgrade.
    int CoinRegenUpgradePerCount = 0;
    /// Shell prices of the items tab: 0 bomb, 1 bait, 2 shock gun, 3 regeneration step.
    std::vector<int> booster_price;
};

}  // namespace reef
