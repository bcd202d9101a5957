#pragma once
// The fish collection panel of the Hunter Crest: each of the 14 collection counters as "n/10"
// beside its fish, and a done mark when the collection is complete. Scene fields are set by the
// scene builder. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace reef {

class ExpeditionProgress : public engine::Component {
public:
    /// The counter texts, in fish-id order.
    std::vector<engine::Ref<engine::Text>> CountTexts;
    /// Ticks shown beside full counters, in fish-id order (optional).
    std::vector<engine::Ref<engine::GameObject>> FullMarks;
    /// Shown when the whole collection is complete.
    engine::Ref<engine::GameObject> DoneMark;

    /// Writes every counter as "n/10", then CheckCollectionDone().
    void UpdateCollection();
    /// Shows the done mark when complete; returns whether it is.
    bool CheckCollectionDone();
    /// Hides the panel.
    void OnCloseUI();
};

}  // namespace reef
