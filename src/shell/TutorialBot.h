#pragma once
// The bot's way through the first-play tutorial (part of AutoPlayer): it does what the tutorial
// shows, as a player would, through the same taps and drags: the OK of a reward popup once it can
// be pressed, the hint's own control (the shop, the next cannon, the expedition, each step in the
// shop and on the expedition screen), a drag of the tutorial's bait or bomb into the water, and a
// tap on the completion popup. At the first shot and during the tutorial wave nothing is shown
// to press, and the bot plays on as usual. Main-thread only.

#include "engine/core/Math.h"

#include <functional>

namespace engine {
class Button;
}

namespace reef {

class AutoItemUser;
class MainManager;
class TutorialManager;

class TutorialBot {
public:
    /// Taps a button as the bot does (false when it cannot be tapped now).
    using TapButton = std::function<bool(engine::Button*)>;

    /// One turn: true when the tutorial asked for something this frame (the bot's turn is spent).
    static bool Act(TutorialManager& tutorial, MainManager& main, AutoItemUser& hand, const TapButton& tap);
};

}  // namespace reef
