#pragma once
// The timed gift table ("Data/gift_config_v2").

namespace reef {

struct GiftConfig {
    /// Timed gift on (1).
    int gift_enabled = 0;
    /// Gifts per chain.
    int gift_number = 0;
    /// Gold added by each further gift of the chain.
    int gift_gold_per_time = 0;
    /// Gold of the small gift taken without an advertisement.
    int gift_small_gold = 0;
    /// Gold of the first gift of the chain.
    int starting_gold = 0;
    /// Seconds before the small-gift button of the gift dialog shows.
    float DelayOkButton = 0.0f;
    /// That delay applies (1).
    int DelayOkButtonEnabled = 0;
};

}  // namespace reef
