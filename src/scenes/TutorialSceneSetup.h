#pragma once
// The first-play tutorial's overlay in the game scene: the dimmed field, the spotlight rings and
// pointing hands over what to press, the captions, the reward popups (a bomb, the item set, the
// gold) with their OK and advertisement buttons, the tutorial's own bait and bomb with their drag
// demonstrations, the shop's and the expedition's hints and the completion popup.
//
// The scene builder calls BuildTutorial once, last in the heads-up display, after the shop panel
// exists (the shop's hints are laid over it). Everything starts hidden.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace reef {

class MainManager;
class TutorialManager;

TutorialManager& BuildTutorial(engine::Transform& hudCanvas, MainManager& main);

/// The expedition screen's tutorial step over the screen's root: the hint at its free upgrade
/// (`upgradeAt`, from the root's centre) and the blocker over its left panel (`leftAt`,
/// `leftSize`). It shows only at that step.
void BuildExpeditionTutorial(engine::Transform& screenRoot, engine::Vector2 upgradeAt, engine::Vector2 leftAt,
                             engine::Vector2 leftSize);

}  // namespace reef
