#include "scenes/SceneCatalog.h"

#include "scenes/SandboxScene.h"

namespace scenes {

void RegisterAll() { RegisterSandboxScene(); }

std::string FirstScene() { return kSandboxScene; }

}  // namespace scenes
