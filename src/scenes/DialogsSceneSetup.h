#pragma once
// The scene-builder side of the game scene's dialogs and of coin regeneration, as a scene editor
// would lay them out: the dialog box (notice, not-enough-gold and not-enough-item offers, the
// older plain message) over a dimmed field, the coin counter under the gold counter with its
// relic frame, arrows and bonus pop, and the templates of the rating prompt and the no-video
// dialog (registered when the scene is built; a later registration wins).

#include <functional>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace reef {
class MainManager;
}

namespace scenes {

/// Object names the builder gives, for the scene, the bot and lookups.
inline constexpr const char* kDialogManagerObject = "DialogManager";
inline constexpr const char* kCoinRegenObject = "CoinRegen";
/// Button names: the bot answers the offers by them.
inline constexpr const char* kWatchAdButton = "WatchAd";
inline constexpr const char* kGoToShopButton = "GoToShop";

/// Builds, under `hudCanvas` (the HUD canvas's transform; the dialog box is drawn above whatever
/// was built before it), the dialog box and the coin counter, and points the controller's
/// coin-regeneration pop at the counter. `goldPanel` is the HUD's gold counter, which the coin
/// counter hangs under. Registers the rating prompt and no-video dialog templates.
void BuildDialogs(reef::MainManager& main, engine::Transform& hudCanvas, engine::Transform& goldPanel);

/// Registers the templates of the rating prompt (the game scene's and the menu's) and the
/// no-video dialog; also done by RegisterDialogPreviewScenes.
void RegisterDialogTemplates();

/// Preview scenes for pictures of each dialog: kDialogPreviewScene + one of kDialogPreviews
/// builds the game scene with `buildGameScene` and, once it has started, opens that dialog
/// through its own component ("Relic" shows the coin counter with the Ancient Copper at level 5).
inline constexpr const char* kDialogPreviewScene = "Scenes/MainGame/Preview/";
inline constexpr const char* kDialogPreviews[] = {"Offline", "NotEnoughGold", "NotEnoughItem", "OldNotEnough",
                                                  "NoVideo", "NoInternet", "Rating", "Feedback", "Relic"};
void RegisterDialogPreviewScenes(const std::function<void(engine::Scene&)>& buildGameScene);

}  // namespace scenes
