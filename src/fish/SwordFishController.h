#pragma once
// The marlin's own death: instead of a death clip and a pay-out flight, the marlin shows its
// dying picture for kDyingSeconds of real time, returns to the pool and opens the golden time,
// or, when a golden time already runs, restarts its count-down. Sits beside the marlin's
// FishController, which calls OnDie from its own. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace reef {

class SwordFishController : public engine::Component {
public:
    /// Seconds of real time (the pause does not hold it) the dying picture shows.
    static constexpr float kDyingSeconds = 1.5f;

    /// The swimming picture and the dying picture (child objects, set by the template builder).
    engine::Ref<engine::GameObject> SwimmingObject;
    engine::Ref<engine::GameObject> DyingObject;

    /// Shows the dying picture; after kDyingSeconds resets the fish and opens the golden time
    /// (or extends the one that runs).
    void OnDie();
    /// Swimming picture back, dying picture hidden, the fish reset (inactive, in the pool).
    void OnReset();

private:
    void OnDyingEnd();

    engine::Tween m_dying;
};

}  // namespace reef
