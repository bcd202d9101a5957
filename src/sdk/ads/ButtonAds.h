#pragma once
// A button that a no-ads purchase turns off: when it becomes enabled and the player has the
// no-ads flag, its button stops taking clicks and its picture shows the grey effect at full
// strength. It never turns a button back on; rewarded-advertisement buttons do not carry it.
// The player record comes through AdmobManager::Links(). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace reef {

class ButtonAds : public engine::Component {
public:
    /// The button it governs (set in the scene).
    engine::Ref<engine::Button> _button;

    /// With the no-ads flag set: the button non-interactive and its image grey; otherwise nothing.
    void OnEnable() override;
};

}  // namespace reef
