/*
 * Reduces the player record and the fish table to one step number and compares it with the gold
 * limit: 9 stays shut, 10 opens.
 */
#include "progression/TutorialGate.h"

#include "data/Fishes.h"
#include "data/GameData.h"

namespace reef {

int EffectiveTutorialStep(const GameData& gameData, const Fishes& configFish) {
    if (gameData.isDoneTutorial || configFish.IsTutorialEnabled == 0) return kTutorialDoneStep;
    return gameData.tutorial_state;
}

bool TutorialGatesOpen(const GameData& gameData, const Fishes& configFish) {
    return EffectiveTutorialStep(gameData, configFish) > kTutorialGoldFreeLastStep;
}

}  // namespace reef
