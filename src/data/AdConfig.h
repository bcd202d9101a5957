#pragma once
// The interstitial placements table ("Data/interstitial_config_v2"). Each switch is 1 for on and
// 0 for off; a member missing from the text stays 0.

namespace reef {

struct AdConfig {
    /// Not read by the game.
    int ads_plugin = 0;
    /// Interstitial when the laser gun returns to the cannon.
    int interstitial_laser = 0;
    /// After the missions panel closes.
    int interstitial_mission = 0;
    /// After the shop closes.
    int interstitial_shop = 0;
    /// After the pause menu closes.
    int interstitial_menu = 0;
    /// When the game scene starts.
    int interstitial_start_game = 0;
    /// At a wave change.
    int interstitial_change_stage = 0;
    /// After the booster shop opened from the wave reward closes (tested for 1).
    int interstitial_booster = 0;
};

}  // namespace reef
