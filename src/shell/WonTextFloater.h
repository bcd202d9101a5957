#pragma once
// The floating "won" texts of the game and menu controllers: a label shows
// "<sprite index=0>X{value}", rises and fades on unscaled time, then hides at its resting place.
// The resting place is taken the first time a label floats, so a label that floats again
// mid-flight restarts from there instead of from wherever the last flight had carried it.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Text;
}

namespace reef {

class WonTextFloater {
public:
    /// Rise and fade time (unscaled seconds) and the rise in world units.
    static constexpr float kDuration = 2.0f;
    static constexpr float kRise = 2.0f;

    /// Floats `value` up from `label`; nothing without a label.
    void Float(const engine::Ref<engine::Text>& label, int value);

private:
    struct Home {
        const engine::Text* text = nullptr;
        engine::Vector3 position;
    };
    std::vector<Home> m_homes;
};

}  // namespace reef
