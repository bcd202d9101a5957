#pragma once
// The task generation table ("Data/mission_config_v2").

namespace reef {

struct ConfigMission {
    /// Base of a task pair's difficulty budget (budget = base + level × difficulty_per_level).
    int base_difficulty = 0;
    /// Budget added per level.
    int difficulty_per_level = 0;
    /// Gold reward of a pair, times one more for each five levels.
    int reward_coins_for_each_five_levels = 0;
    /// Shell reward of a pair, times one more for each ten levels.
    int reward_shells_for_each_ten_levels = 0;
    /// The stored pair lasts until the daily reset (tested for 1).
    int reset_mode_enabled = 0;
    /// Hour of the day of that reset.
    float reset_time = 0.0f;
};

}  // namespace reef
