#pragma once
// The expedition table ("Data/expedition_config"). Every array is indexed by relic level: 4
// entries (levels 0 to 3) for the Hunter Crest and the Mystic Lure, 6 (0 to 5) for the Ancient
// Copper. In requirement and reward arrays entry L+1 belongs to the upgrade from L to L+1.

#include <vector>

namespace reef {

struct ExpeditionConfig {
    /// Levels of each relic (the entries each of its arrays needs): the Hunter Crest and the
    /// Mystic Lure 0 to 3, the Ancient Copper 0 to 5.
    static constexpr int kHunterLevels = 4;
    static constexpr int kAncientLevels = 6;
    static constexpr int kMysticLevels = 4;

    /// The expedition is on (tested for 1).
    int isExpeditionEnabled = 0;
    std::vector<int> hunter_bonus;
    std::vector<int> hunter_bonus_display;
    std::vector<int> hunter_reward;
    std::vector<int> hunter_coin_requirement;
    std::vector<int> hunter_shell_requirement;
    std::vector<int> hunter_level_requirement;
    std::vector<int> hunter_total_fish_requirement;
    std::vector<int> ancient_bonus;
    std::vector<int> ancient_bonus_limit_second;
    /// Not read by the game.
    std::vector<int> ancient_reward;
    std::vector<int> ancient_coin_requirement;
    std::vector<int> ancient_shell_requirement;
    std::vector<int> ancient_coin_regen_requirement;
    std::vector<int> ancient_total_fish_requirement;
    std::vector<int> mystic_bonus;
    std::vector<int> mystic_bonus_display;
    std::vector<int> mystic_reward;
    std::vector<int> mystic_coin_requirement;
    std::vector<int> mystic_shell_requirement;
    std::vector<int> mystic_total_fish_requirement;
};

}  // namespace reef
