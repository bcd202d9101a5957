#pragma once
// The fish guide's numbers: for one cannon, each kind's gold, hit points, the chance that one net
// catches it and the gold expected back per gold spent on shots at it. The chance is the catch
// roll's own (FishController::CatchChance), so the guide shows what the game rolls, never a copy.

#include "data/Fishes.h"

#include <vector>

namespace reef {

/// The cannon the guide reads: its number (1 to 9), power level, true damage and gold per shot.
struct GuideCannon {
    int cannon = 1;
    int power = 1;
    float damage = 0;
    int shotCost = 1;
};

struct FishGuideRow {
    int kind = 0;
    int gold = 0;
    int hitPoints = 0;
    /// Chance one net catches the fish, in percent (the catch roll's own formula).
    float catchPercent = 0;
    /// Gold expected back per gold spent: gold × chance ÷ shot cost (a free shot counts as 1).
    float goldPerGoldSpent = 0;
};

/// One row per kind the table describes (kinds with both a gold value and hit points), kind order.
std::vector<FishGuideRow> FishGuideRows(const Fishes& table, const GuideCannon& cannon);

}  // namespace reef
