#pragma once
// Making tweens. Every function here makes a tween in the running engine's TweenManager,
// starting at the next frame, with the default ease (OutQuad), and returns its handle.
// Start values are read when the tween starts (after its delay), not when it is made.
//
// Shortcuts on a transform target the transform's game object: the tween dies with it.
// Colour and fade shortcuts are in "engine/tween/ColorTweens.h".

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Transform;

namespace detail {
class TweenCore;
/// Hands a new tween to the running engine's manager, bound to `target` (may be null).
Tween Launch(std::shared_ptr<TweenCore> tween, const Object* target);
Tween MakeTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween MakeTo(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
Tween MakeTo(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween MakeTo(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween MakeTo(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, engine::Color end,
             float duration);
}  // namespace detail

namespace Tweens {

// ---- generic ---------------------------------------------------------------------------------

/// From `getter()` at start to `end` over `duration` seconds, writing through `setter`. The
/// type of `end` picks the tween: float, int (interpolated as a real, rounded to the nearest on
/// every write), Vector2, Vector3 or Color.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter, T end,
         float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, engine::Color>,
                  "Tweens::To takes a float, int, Vector2, Vector3 or Color end value");
    return engine::detail::MakeTo(std::move(getter), std::move(setter), end, duration);
}

/// From `from` to `to` over `duration` seconds, handing every value to `onValue`.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
/// The same for an integer, rounded to the nearest.
Tween Int(int from, int to, float duration, std::function<void(int)> onValue);

/// Calls `fn` after `seconds` (scaled time; unscaled with SetUpdate(true)). The call is not
/// OnComplete, so OnComplete may be set as well.
Tween DelayedCall(float seconds, std::function<void()> fn);

/// An empty sequence to build.
Sequence NewSequence();

// ---- transforms ------------------------------------------------------------------------------

/// World position to `end`.
Tween Move(Transform& transform, Vector3 end, float duration);
Tween MoveX(Transform& transform, float endX, float duration);
Tween MoveY(Transform& transform, float endY, float duration);
/// Local position (relative to the parent) to `end`.
Tween LocalMove(Transform& transform, Vector3 end, float duration);
Tween LocalMoveX(Transform& transform, float endX, float duration);
Tween LocalMoveY(Transform& transform, float endY, float duration);
/// Local scale to `end`.
Tween Scale(Transform& transform, Vector3 end, float duration);
/// Local scale to (s, s, s).
Tween Scale(Transform& transform, float end, float duration);
Tween ScaleX(Transform& transform, float endX, float duration);
Tween ScaleY(Transform& transform, float endY, float duration);
/// World rotation (degrees about z) to `endDegrees`; Shortest ends exactly on `endDegrees`
/// after turning at most 180 degrees.
Tween Rotate(Transform& transform, float endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
/// Local rotation, the same way.
Tween LocalRotate(Transform& transform, float endDegrees, float duration, RotateMode mode = RotateMode::Shortest);

/// Local scale swings around its start by up to `punch` and settles back exactly on it.
/// `vibrato`: swings per second (at least two in all); `elasticity` 0..1: how far swings go
/// back past the start (0 not at all, 1 as far as forwards).
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Local rotation, by up to `punchDegrees`.
Tween PunchRotation(Transform& transform, float punchDegrees, float duration, int vibrato = 10, float elasticity = 1);
/// Local position, by up to `punch`.
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Local position jumps to random offsets of up to `strength` (in x and y), `vibrato` times a
/// second, shrinking to nothing when `fadeOut`; ends exactly at the start.
Tween ShakePosition(Transform& transform, float duration, Vector3 strength = {1, 1, 0}, int vibrato = 10,
                    bool fadeOut = true);

/// World position through `points` (from wherever it is at start) at constant speed; with
/// `orientToPath` the object's x axis turns along the direction of travel.
Tween Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type = PathType::Linear,
           bool orientToPath = false);

// ---- control (the running engine's TweenManager) ---------------------------------------------

/// Kills every tween; see TweenManager::KillAll.
int KillAll(bool complete = false);
/// Kills the tweens of `target`.
int Kill(const Object* target, bool complete = false);
/// Kills the tweens of the game object of `transform`.
int Kill(const Transform& transform, bool complete = false);
/// Kills the tweens with this id.
int Kill(const std::string& id, bool complete = false);

}  // namespace Tweens
}  // namespace engine
