#pragma once
// How the bots touch the screen: a press and release at design pixels through engine::Input,
// shown to the event system in the same frame. Main-thread only.

#include "engine/core/Math.h"

namespace engine {
class Button;
}

namespace reef::bot {

/// Presses and releases at `designPx` and lets the event system see it now.
void Tap(engine::Vector2 designPx);

/// Taps the middle of `button` the way a finger would: only when it is shown, interactable, on
/// the screen and not covered by something drawn over it. False, and nothing tapped, otherwise.
bool TapButton(engine::Button* button);

}  // namespace reef::bot
