#pragma once
// The shop's tabs and items tab, the missions panel and the task list with its reward display,
// as a scene editor would hold them:
//   - the shop panel gets its tab strip (weapons, items) over its content, the weapons tab is the
//     cannon's upgrade screen, and the items tab shows four cards (bomb, bait, shock gun, a
//     coin-regeneration step) with the selected entry's picture, count or limits, its price in
//     shells on the buy button and the free button of the rewarded advertisement;
//   - the missions panel makes its two rows from kMissionRowTemplate (picture, "Catch n" or
//     "Use n", "(p/g)") and shows the pair's gold and shell rewards;
//   - the task list lives on its own object, with its reward display above every panel.
//
// The scene builder calls BuildShopAndMissions once, after the panels and the cannon (whose
// weapon screen it files under the weapons tab). Missing art is logged and drawn as nothing.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace reef {

class MissionManager;
class ShopController;
class ShopItemManager;
class TaskManager;

inline constexpr const char* kMissionRowTemplate = "Templates/MissionRow";

struct ShopMissionsScene {
    ShopController* shop = nullptr;
    ShopItemManager* items = nullptr;
    MissionManager* missions = nullptr;
    TaskManager* tasks = nullptr;
};

/// `shopPanel` / `shopContent` and `missionPanel` / `missionContent`: the framed panels and their
/// content areas; `weaponPanel`: the cannon's upgrade screen inside the shop (may be null).
ShopMissionsScene BuildShopAndMissions(engine::Transform& hudCanvas, engine::GameObject& shopPanel,
                                       engine::Transform& shopContent, engine::GameObject* weaponPanel,
                                       engine::GameObject& missionPanel, engine::Transform& missionContent);

}  // namespace reef
