#include "scenes/SceneCatalog.h"

#include "scenes/ExpeditionShowcase.h"
#include "scenes/MainGameScene.h"
#include "scenes/SandboxScene.h"
#include "sdk/ads/AdSandboxScene.h"

namespace scenes {

void RegisterAll() {
    RegisterSandboxScene();
    RegisterMainGameScene();
    RegisterExpeditionShowcases();
    Ambrix::RegisterAdSandboxScene();
}

// The game scene opens a run until the loading and menu scenes lead into it.
std::string FirstScene() { return kMainGameScene; }

}  // namespace scenes
