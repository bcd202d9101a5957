#pragma once
// Picture scenes of the expedition and the crest show, for `./run shot`. Each one, started on a
// fresh data folder, writes a small player into the save (a stage level, gold and shells, relic
// levels, catch counters), loads the game scene and, once the stage has begun, opens the
// expedition screen on one tab (and may press its upgrade or open the collection). A save that
// already holds a player is never changed: the scene then shows that player as it is.
//
//   ./run shot --scene Scenes/Showcase/ExpeditionHunter --at 5 hunter.png
//
// Scenes: ExpeditionHunter, ExpeditionAncient, ExpeditionMystic, ExpeditionMax, ExpeditionLocked,
// ExpeditionReward, ExpeditionCollection, HunterCrest (the crest show with the Mystic Lure).

namespace scenes {

inline constexpr const char* kShowcasePrefix = "Scenes/Showcase/";

void RegisterExpeditionShowcases();

}  // namespace scenes
