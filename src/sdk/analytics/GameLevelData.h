#pragma once
// The level the console analytics backend is in.

#include <cstdint>
#include <string>

namespace Ambrix::Internal {

struct GameLevelData {
    std::int32_t LevelNo = 0;
    std::string LevelMode;
};

}  // namespace Ambrix::Internal
