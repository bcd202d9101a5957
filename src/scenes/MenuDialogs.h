#pragma once
// The menu's panels beyond settings: the fish collection, the timed gift dialog and the online
// gift dialog, with the components that run them, wired into the menu's controller.

#include "shell/GameVariables.h"

#include <array>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace reef {
class MenuManager;
}

namespace scenes::menu {

struct FishName {
    const char* english;
    const char* vietnamese;
};
/// The kinds' names, in kind order.
const std::array<FishName, reef::GameVariables::FISH_KIND_COUNT>& FishNames();

struct MenuDialogs {
    engine::GameObject* collection = nullptr;
    engine::GameObject* giftDialog = nullptr;
    engine::GameObject* onlineGiftDialog = nullptr;
};

/// Builds the panels under `root`. `giftDot` and `onlineDot` are the buttons' red dots;
/// `onlineButton` opens the online gift.
MenuDialogs BuildMenuDialogs(reef::MenuManager& menu, engine::Transform& root, engine::GameObject& giftDot,
                             engine::GameObject& onlineDot, engine::Button& onlineButton);

/// The online gift's dialog under `root`, run by an OnlineGiftManager added to `controller` and
/// opened by `button`. Returns the dialog.
engine::GameObject& BuildOnlineGiftDialog(engine::Transform& root, engine::GameObject& controller, engine::Button& button);

/// The game scene's online gift: its button on the HUD's right edge and its dialog.
void BuildGameOnlineGift(engine::Transform& root);

/// A few fish swimming behind the front screen.
void BuildMenuFish();

}  // namespace scenes::menu
