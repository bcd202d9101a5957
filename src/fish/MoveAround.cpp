/*
 * Keeps an object drifting endlessly between its starting position and one offset point, turning
 * it round at each end when it moves sideways.
 */
#include "fish/MoveAround.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace reef {

void MoveAround::Start() {
    engine::Transform& t = transform();
    const engine::Vector3 home = t.position();
    if (mode == Mode::UpAndDown) {
        // OffsetY is subtracted, so a positive value goes down first; the yoyo then returns it to
        // home.
        engine::Tweens::Move(t, home - engine::Vector3{0, OffsetY, 0}, Duration).SetLoops(-1, engine::LoopType::Yoyo);
        return;
    }
    const float way = mode == Mode::LeftToRight ? 1.0f : -1.0f;
    // Applied at the far end for the way back, and homeScale at home for the next way out. The
    // first leg keeps the scale the object already has.
    const engine::Vector3 farScale{way * kFacingScale, kFacingScale, kFacingScale};
    const engine::Vector3 homeScale{-way * kFacingScale, kFacingScale, kFacingScale};
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Move(t, home + engine::Vector3{way * OffsetX, 0, 0}, Duration))
        .AppendCallback([&t, farScale] { t.SetLocalScale(farScale); })
        .Append(engine::Tweens::Move(t, home, Duration))
        .AppendCallback([&t, homeScale] { t.SetLocalScale(homeScale); })
        .SetLoops(-1)
        .SetTarget(&gameObject());
}

void MoveAround::OnDestroy() {
    if (engine::TweenManager* tweens = engine::TweenManager::TryCurrent()) tweens->KillAll();
}

}  // namespace reef
