#pragma once
// The fish guide: every kind with its picture, gold value and hit points and, for the cannon in
// use at its power level, the chance one net catches it and the gold expected back per gold spent.
// The numbers come from reef::FishGuideRows, which asks the catch roll's own formula. The menu's
// collection panel and the game's pause panel open it; it lies over them and closes back to them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "fish/FishGuide.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace reef {
class GunManager;
}

namespace scenes {

class FishGuideView : public engine::Component {
public:
    /// The cannon line over the grid.
    engine::Ref<engine::Text> CannonText;
    /// Per kind, in kind order: gold, hit points, catch chance and return.
    struct Cell {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> gold, hitPoints, chance, yield;
    };
    std::vector<Cell> Cells;
    /// Cannon records for a scene without a cannon (the menu): never registered, loaded on demand.
    engine::Ref<reef::GunManager> SpareGuns;

    /// Refills every text: the cannon may have changed since the guide was last shown.
    void OnEnable() override;
    void Refresh();

    /// The cannon in use: the game's cannon when there is one, else the record's choice.
    reef::GuideCannon CurrentCannon() const;
    /// The rows shown now.
    const std::vector<reef::FishGuideRow>& Rows() const { return m_rows; }

private:
    std::vector<reef::FishGuideRow> m_rows;
};

/// Builds the guide (hidden) under `parent` and returns it; its close button hides it.
engine::GameObject& BuildFishGuidePanel(engine::Transform& parent);

/// The game's guide: built over everything under `root`, opened by a button in the pause panel's
/// `content`.
engine::GameObject& AddFishGuideToPause(engine::Transform& root, engine::Transform& content);

}  // namespace scenes
