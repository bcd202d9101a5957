#pragma once
// The bot of `--autoplay` in the menu: once the menu has settled it taps PLAY, as a player
// would, and closes whatever panel is drawn over it first ("Close", "OK", or "Later" for the
// rating request). The game scene's AutoPlayer takes over from there. Taps go through
// engine::Input only.
// The menu scene adds it when AutoPlayer::Enabled is set. Main-thread only.

#include "engine/core/Component.h"

namespace reef {

class MenuBot : public engine::Component {
public:
    /// Unscaled seconds the menu gets to settle (its buttons pop in) before the first tap.
    static constexpr float kSettleSeconds = 1.5f;
    /// Unscaled seconds between two looks for something to tap.
    static constexpr float kTapGap = 0.5f;

    void Update() override;

private:
    double m_nextTap = -1;  // unscaled time of the next tap; -1 until the first update
};

}  // namespace reef
