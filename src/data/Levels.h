#pragma once
// One entry of the level table: the spawn tables of one level stage.

#include <vector>

namespace reef {

struct Levels {
    /// The level stage the entry applies to.
    int level = 0;
    /// Per fish kind, replacing the fish table's values at this level.
    std::vector<int> weight;
    std::vector<int> maxCount;
    std::vector<int> minCount;
};

}  // namespace reef
