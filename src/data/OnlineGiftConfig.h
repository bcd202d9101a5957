#pragma once
// The online gift table ("Data/online_gift_config").

namespace reef {

struct OnlineGiftConfig {
    /// Online gift on (1).
    int gift_enabled = 0;
    /// Hour of the day (0 to 24) at which the day's gifts reset; values outside are read as 6.
    float gift_reset_time = 0.0f;
};

}  // namespace reef
