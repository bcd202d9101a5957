#pragma once
// The fish collection panel: one text per fish kind, in kind order, showing how many of that
// kind were ever caught (GameVariables::FISH_COLLECTION). The texts are filled when the panel
// starts and again each time it is shown. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Text;
}
namespace Ambrix {
class IFirebaseAnalytics;
}

namespace reef {

class FishCollection : public engine::Component {
public:
    /// One text per fish kind, kind order (scene-set).
    std::vector<engine::Ref<engine::Text>> TextCollection;

    /// Resolves the analytics events, fills the texts and reports the panel's opening.
    void Start() override;
    /// Shown again: the counts may have grown since.
    void OnEnable() override;
    /// Text i = FISH_COLLECTION[i], for every text there is a count for.
    void UpdateCollection();

private:
    std::shared_ptr<Ambrix::IFirebaseAnalytics> m_firebaseAnalytics;
    bool m_started = false;
};

}  // namespace reef
