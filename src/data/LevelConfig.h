#pragma once
// The level table ("Data/level_config_v2"): 21 entries, levels 1 to 20 and one for every level
// above 20.

#include "data/Levels.h"

#include <vector>

namespace reef {

struct LevelConfig {
    std::vector<Levels> levels;
};

}  // namespace reef
