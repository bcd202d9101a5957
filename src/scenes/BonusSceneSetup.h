#pragma once
// The scene-builder side of the bonus rounds: the treasure pick, the lucky wheel and the golden
// time as a scene editor would lay them out, registered as the templates the game scene's
// controller creates them from, and the controller's golden-time banner sprites.

#include <functional>

namespace engine {
class Scene;
}
namespace reef {
class MainManager;
}

namespace scenes {

/// Registers the three bonus templates (under the paths of MainGameScene.h) and hands `main`
/// its GoldenTimeSprites.
void SetUpBonusRounds(reef::MainManager& main);

/// Showcase scenes for pictures: the game scene built by `buildGame`, with one bonus round
/// opened as soon as the controller has initialised and played by hand at fixed moments.
///   "Scenes/Showcase/TreasurePick": the best chest is picked once the chests can be pressed;
///   "Scenes/Showcase/LuckyWheel": spun at 0.5 s, stopped at 2.6 s;
///   "Scenes/Showcase/GoldenTime": a marlin's golden time.
void RegisterBonusShowcases(std::function<void(engine::Scene&)> buildGame);

}  // namespace scenes
