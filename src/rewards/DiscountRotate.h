#pragma once
// A decoration that turns its own image about z by kDegreesPerSecond of game time (it holds
// still while the game is paused). Main-thread only.

#include "engine/core/Component.h"

namespace reef {

class DiscountRotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = -25.0f;
    void Update() override;
};

}  // namespace reef
