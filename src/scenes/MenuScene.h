#pragma once
// "Scenes/MenuGame": the front screen — the title in the current language, the big play button
// and the shop button, the gift and online-gift buttons with their red dots, the expedition
// button (grey with a lock until it opens), settings, the fish collection and exit, the version —
// with the settings panel, the collection panel, the gift dialogs and the parents the rating
// prompt, the no-video dialog and the expedition screen are created under, all wired into the
// scene's MenuManager.

namespace scenes {

inline constexpr const char* kMenuScene = "Scenes/MenuGame";
/// The menu's rating prompt (it closes through MenuManager::OnCloseRatingUI).
inline constexpr const char* kMenuRatingTemplate = "Templates/MenuRatingApp";

/// Registers the scene and its templates.
void RegisterMenuScene();

}  // namespace scenes
