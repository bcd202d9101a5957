#pragma once
// The dialog switches table ("Data/dialog_config"); 1 is on, 0 off.

namespace reef {

struct DialogConfig {
    /// Show the dialog telling the player the gold is not enough.
    int dialog_not_enough_enabled = 0;
    /// Show the dialog telling the player that no rewarded video is available.
    int dialog_no_internet_video = 0;
};

}  // namespace reef
