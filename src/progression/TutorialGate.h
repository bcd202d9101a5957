#pragma once
// The tutorial-step gates shared by catches and shots: while the tutorial runs, catches pay no
// gold and shots cost none up to and including step 9 (PopUpCoin); the stage clock of the fish
// pool also reads the step (a 30-s wave at step 8, no waves before it).
//
// A tutorial that has been finished (isDoneTutorial) or switched off in the fish table
// (IsTutorialEnabled 0) counts as past its last step, whatever tutorial_state holds: a returning
// player whose record was marked done at scene start keeps tutorial_state 0, and a switched-off
// tutorial never advances it, yet both must play for gold.

namespace reef {

class GameData;
struct Fishes;

/// The last tutorial step (TutorialState::DoneTutorial).
inline constexpr int kTutorialDoneStep = 13;
/// Up to this step catches pay no gold and shots cost none.
inline constexpr int kTutorialGoldFreeLastStep = 9;

/// The step the gates compare against: kTutorialDoneStep once the tutorial is finished or
/// switched off, else the record's tutorial_state.
int EffectiveTutorialStep(const GameData& gameData, const Fishes& configFish);

/// True when gold flows: the effective step is above kTutorialGoldFreeLastStep.
bool TutorialGatesOpen(const GameData& gameData, const Fishes& configFish);

}  // namespace reef
