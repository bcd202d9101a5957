#pragma once
// The loading scene, the first scene of a run: the title over the reef, the loading bar with its
// tip line, and the cover that fades in before the menu loads — all wired into LoadingManager.

namespace scenes {

inline constexpr const char* kLoadingScene = "Scenes/Loading";

/// Registers the scene.
void RegisterLoadingScene();

}  // namespace scenes
