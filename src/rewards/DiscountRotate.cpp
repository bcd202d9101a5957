/*
 * Turns its transform by a time-based step each frame: 0.02 s adds -0.5 degrees.
 */
#include "rewards/DiscountRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace reef {

void DiscountRotate::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + kDegreesPerSecond * engine::Time::deltaTime());
}

}  // namespace reef
