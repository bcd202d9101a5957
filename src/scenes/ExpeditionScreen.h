#pragma once
// The expedition screen as a scene editor would hold it: the top panel (title ribbon, gold and
// shell figures), the left panel (three tab buttons with their emblems and locks), the right
// panel (one relic at a time: big emblem, level and effect now and next, requirement rows with
// ticks and crosses, the upgrade button or the maximum badge), and its dialogs (lock message,
// catches progress, coin limit, fish collection, reward with digit tiles), all wired into one
// ExpeditionManager. Every text comes in English and Vietnamese.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

/// Builds the screen under `parent` (the scene's ExpeditionPanel); returns its root. Its
/// components wake as it is built; the opener calls ExpeditionManager::ShowUI.
engine::GameObject* BuildExpeditionScreen(engine::Transform* parent);

/// Gives an expedition button (the game scene's or the menu's) its blinking readiness dot
/// (ExpeditionCheck) at the button's top right corner.
void AddExpeditionReadinessDot(engine::GameObject& button);

/// The game scene's expedition button: the readiness dot, and its picture handed to the hunter
/// crest, which themes it by the Hunter Crest level.
void DecorateExpeditionButton(engine::GameObject& button, engine::GameObject& picture);

}  // namespace scenes
