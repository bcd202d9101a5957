#pragma once
// The bot's side of the expedition: when some relic upgrade is ready it opens the expedition
// screen with the HUD's expedition button, goes to each open tab whose upgrade is lit and
// presses it, takes each reward with OK, and closes the screen. It only presses buttons; what is
// ready is what the screen itself lights. Main-thread only.

namespace engine {
class Button;
}

namespace reef {

class ExpeditionManager;
class MainManager;

namespace relicbot {

/// Game seconds between two looks at whether to open the expedition screen.
inline constexpr float kLookPeriod = 12.0f;

/// The button to press next on the open expedition screen: the reward's OK, a dialog's OK, the
/// tab of a lit upgrade, the lit upgrade itself, else the close button; null while the screen
/// slides out.
engine::Button* NextTap(ExpeditionManager& screen);

/// The HUD's expedition button when the screen is worth opening now (some upgrade is ready and
/// the game is in play), else null.
engine::Button* OpenButton(const MainManager& main);

}  // namespace relicbot
}  // namespace reef
