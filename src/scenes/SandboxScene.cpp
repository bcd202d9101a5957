#include "scenes/SandboxScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace scenes {

void RegisterSandboxScene() {
    engine::Engine::RegisterScene(kSandboxScene, [](engine::Scene&) { engine::GameObject::Create("Sandbox"); });
}

}  // namespace scenes
