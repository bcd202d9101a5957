#pragma once
// "Scenes/Sandbox": the engine's own test scene — sprites on tweens, a button with press
// feedback, text in both languages and a particle effect — so the renderer is exercised end to
// end before the game's scenes exist.

namespace scenes {

inline constexpr const char* kSandboxScene = "Scenes/Sandbox";
void RegisterSandboxScene();

}  // namespace scenes
