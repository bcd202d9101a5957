/*
 * Pairs each kind's gold with its hit points and scores both against one cannon.
 */
#include "fish/FishGuide.h"

#include "fish/FishController.h"

#include <algorithm>

namespace reef {

std::vector<FishGuideRow> FishGuideRows(const Fishes& table, const GuideCannon& cannon) {
    const size_t kinds = std::min(table.goldEachFish.size(), table.healthPoint.size());
    std::vector<FishGuideRow> rows;
    rows.reserve(kinds);
    // A cost below 1 is raised to 1, so the division below cannot meet zero.
    const float cost = static_cast<float>(std::max(cannon.shotCost, 1));
    for (size_t k = 0; k < kinds; ++k) {
        FishGuideRow row;
        row.kind = static_cast<int>(k);
        row.gold = table.goldEachFish[k];
        row.hitPoints = table.healthPoint[k];
        // The same call, with the same single-precision arguments, as the roll on a bullet hit.
        row.catchPercent = FishController::CatchChance(static_cast<float>(row.hitPoints), cannon.damage);
        // A fish of 50 gold at 20 percent, shot at for 5 gold, gives 50 x 20 / 100 / 5 = 2.
        row.goldPerGoldSpent = static_cast<float>(row.gold) * row.catchPercent / 100.0f / cost;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace reef
