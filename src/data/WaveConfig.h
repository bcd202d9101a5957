#pragma once
// The wave reward table ("Data/wave_gift_config").

namespace reef {

struct WaveConfig {
    /// The wave reward opens after a wave change (tested for 1).
    int gift_enabled = 0;
    /// Gold of the plain wave reward for waves 1 to 3.
    int gift_small_amount = 0;
    /// Gold added to the reward every three waves.
    int increase_per_3_waves = 0;
};

}  // namespace reef
