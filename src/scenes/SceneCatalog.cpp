#include "scenes/SceneCatalog.h"

#include "scenes/ExpeditionShowcase.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SandboxScene.h"
#include "sdk/ads/AdSandboxScene.h"

namespace scenes {

void RegisterAll() {
    RegisterSandboxScene();
    RegisterLoadingScene();
    RegisterMenuScene();
    RegisterMainGameScene();
    RegisterExpeditionShowcases();
    Ambrix::RegisterAdSandboxScene();
}

// A run opens on the loading scene, which runs the start-up and leads to the menu.
std::string FirstScene() { return kLoadingScene; }

}  // namespace scenes
