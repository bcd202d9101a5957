#pragma once
// Every scene and template of the game, registered by path, and the scene a run starts in.

#include <string>

namespace scenes {

/// Registers every scene and template builder. Idempotent.
void RegisterAll();
/// The scene a normal run opens with.
std::string FirstScene();

}  // namespace scenes
