/*
 * Makes the concrete tweens behind the public functions and registers them with the running
 * engine's TweenManager. Most functions pair an accessor, which reads and writes one property,
 * with an end value and pass them through Value() to Launch(), which binds the target and adds the
 * tween; punches, shakes, paths and delayed calls build their own tween type and call Launch()
 * directly. A manager must be installed before any of them is called.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/Accessors.h"
#include "engine/tween/detail/CallTween.h"
#include "engine/tween/detail/PathTween.h"
#include "engine/tween/detail/PunchTween.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/ShakeTween.h"
#include "engine/tween/detail/ValueTween.h"

#include <cmath>

namespace engine {

namespace detail {

// The handle takes its own reference before `tween` is moved into the manager, so it stays valid
// for the caller to go on setting options. A null target leaves the tween bound to no object.
Tween Launch(std::shared_ptr<TweenCore> tween, const Object* target) {
    Tween handle(tween);
    if (target) handle.SetTarget(target);
    TweenManager::Current().Add(std::move(tween));
    return handle;
}

namespace {
// T is deduced from `end` alone, so the type of that argument decides what is interpolated;
// integer callers must cast to float first.
template <class T, class Access>
Tween Value(Access access, T end, float duration, const Object* target, EndMode mode = EndMode::Absolute) {
    return Launch(std::make_shared<ValueTween<T, Access>>(std::move(access), end, duration, mode), target);
}

// Shortcuts target the game object, not the transform, which is what KillTweensOf(const
// Transform&) looks for.
const Object* OwnerOf(Transform& t) { return &t.gameObject(); }
}  // namespace

Tween MakeTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Value(FunctionAccess<float>{std::move(getter), std::move(setter)}, end, duration, nullptr);
}

Tween MakeTo(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
    // The cast makes this a float tween; IntFunctionAccess stands between it and the integer
    // getter and setter. A float holds every whole number exactly only up to 16,777,216.
    return Value(IntFunctionAccess{std::move(getter), std::move(setter)}, static_cast<float>(end), duration, nullptr);
}

Tween MakeTo(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return Value(FunctionAccess<Vector2>{std::move(getter), std::move(setter)}, end, duration, nullptr);
}

Tween MakeTo(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return Value(FunctionAccess<Vector3>{std::move(getter), std::move(setter)}, end, duration, nullptr);
}

Tween MakeTo(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return Value(FunctionAccess<Color>{std::move(getter), std::move(setter)}, end, duration, nullptr);
}

}  // namespace detail

namespace Tweens {

using namespace engine::detail;

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto tween = std::make_shared<ValueTween<float, SetterAccess<float>>>(SetterAccess<float>{std::move(onValue)}, to,
                                                                           duration);
    // The accessor is given only a setter, so there is nowhere to read a start value from: it has
    // to be set here, before the tween is launched.
    tween->SetFrom(from);
    return Launch(std::move(tween), nullptr);
}

Tween Int(int from, int to, float duration, std::function<void(int)> onValue) {
    auto tween = std::make_shared<ValueTween<float, IntSetterAccess>>(IntSetterAccess{std::move(onValue)},
                                                                       static_cast<float>(to), duration);
    tween->SetFrom(static_cast<float>(from));
    return Launch(std::move(tween), nullptr);
}

// Bound to no target, so deleting an object that `fn` captures does not stop the call; set a
// target on the returned handle to tie the two together.
Tween DelayedCall(float seconds, std::function<void()> fn) {
    return Launch(std::make_shared<CallTween>(seconds, std::move(fn)), nullptr);
}

Sequence NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Adds the core itself instead of using Launch, which would return a plain Tween handle. The
    // core is copied here and moved only in the next line, so the manager and the handle share it.
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

Tween Move(Transform& t, Vector3 end, float duration) { return Value(PositionAccess{&t}, end, duration, OwnerOf(t)); }
Tween MoveX(Transform& t, float endX, float duration) {
    // The member pointer picks the axis, and the float end value makes this a tween of a single
    // number.
    return Value(PositionAxisAccess<&Vector3::x>{&t}, endX, duration, OwnerOf(t));
}
Tween MoveY(Transform& t, float endY, float duration) {
    return Value(PositionAxisAccess<&Vector3::y>{&t}, endY, duration, OwnerOf(t));
}
Tween LocalMove(Transform& t, Vector3 end, float duration) {
    return Value(LocalPositionAccess{&t}, end, duration, OwnerOf(t));
}
Tween LocalMoveX(Transform& t, float endX, float duration) {
    return Value(LocalPositionAxisAccess<&Vector3::x>{&t}, endX, duration, OwnerOf(t));
}
Tween LocalMoveY(Transform& t, float endY, float duration) {
    return Value(LocalPositionAxisAccess<&Vector3::y>{&t}, endY, duration, OwnerOf(t));
}
Tween Scale(Transform& t, Vector3 end, float duration) { return Value(LocalScaleAccess{&t}, end, duration, OwnerOf(t)); }
// Scales z as well: an end of 2 becomes (2, 2, 2).
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
Tween ScaleX(Transform& t, float endX, float duration) {
    return Value(LocalScaleAxisAccess<&Vector3::x>{&t}, endX, duration, OwnerOf(t));
}
Tween ScaleY(Transform& t, float endY, float duration) {
    return Value(LocalScaleAxisAccess<&Vector3::y>{&t}, endY, duration, OwnerOf(t));
}

namespace {
// Only rotation needs this choice: Full treats degrees as plain numbers, so they run straight from
// start to end without wrapping.
EndMode AngleMode(RotateMode mode) { return mode == RotateMode::Shortest ? EndMode::ShortestAngle : EndMode::Absolute; }
}  // namespace

Tween Rotate(Transform& t, float endDegrees, float duration, RotateMode mode) {
    return Value(RotationAccess{&t}, endDegrees, duration, OwnerOf(t), AngleMode(mode));
}
Tween LocalRotate(Transform& t, float endDegrees, float duration, RotateMode mode) {
    return Value(LocalRotationAccess{&t}, endDegrees, duration, OwnerOf(t), AngleMode(mode));
}

// The three punches differ only in value type and accessor. `punch` is an offset from the start,
// not an end value, so they do not go through Value().
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Launch(std::make_shared<PunchTween<Vector3, LocalScaleAccess>>(LocalScaleAccess{&t}, punch, duration,
                                                                          vibrato, elasticity),
                  OwnerOf(t));
}
Tween PunchRotation(Transform& t, float punchDegrees, float duration, int vibrato, float elasticity) {
    return Launch(std::make_shared<PunchTween<float, LocalRotationAccess>>(LocalRotationAccess{&t}, punchDegrees,
                                                                           duration, vibrato, elasticity),
                  OwnerOf(t));
}
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Launch(std::make_shared<PunchTween<Vector3, LocalPositionAccess>>(LocalPositionAccess{&t}, punch,
                                                                             duration, vibrato, elasticity),
                  OwnerOf(t));
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, bool fadeOut) {
    // Its own source: shaking must not shift the game's random sequence.
    static Random random(0x5a4e);
    // Swings per second times seconds, rounded, with negative inputs taken as 0. Vibrato 10 over
    // 0.5 seconds gives 5 segments; over 0.1 seconds it gives 1, raised to 2 so that there is at
    // least one offset.
    int segments = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.f, duration))));
    std::vector<Vector3> offsets;
    // One fewer than the segments, because the last segment has no offset of its own: the shake
    // ends at the start position.
    offsets.reserve(static_cast<size_t>(segments - 1));
    float angle = random.Range(0.f, 360.f);
    for (int k = 1; k < segments; ++k) {
        // Roughly back and forth, never twice the same way.
        angle += 180.f + random.Range(-45.f, 45.f);
        // With 5 segments the fading sizes are 0.8, 0.6, 0.4 and 0.2. Zero is never reached, as k
        // stays below `segments`.
        float size = fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(segments) : 1.f;
        float r = angle * kDeg2Rad;
        // Each axis has its own strength, so the offsets lie on an ellipse; z stays 0 and
        // strength.z is not used.
        offsets.push_back({std::cos(r) * strength.x * size, std::sin(r) * strength.y * size, 0});
    }
    return Launch(std::make_shared<ShakeTween<LocalPositionAccess>>(LocalPositionAccess{&t}, std::move(offsets), duration),
                  OwnerOf(t));
}

Tween Path(Transform& t, std::vector<Vector3> points, float duration, PathType type, bool orientToPath) {
    // Takes the transform itself instead of a position accessor, since orienting to the path turns
    // the object as well as moving it.
    return Launch(std::make_shared<PathTween>(t, std::move(points), duration, type, orientToPath), OwnerOf(t));
}

int KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
// Matches the exact target pointer; a null target kills nothing and returns 0.
int Kill(const Object* target, bool complete) { return TweenManager::Current().KillTweensOf(target, complete); }
int Kill(const Transform& transform, bool complete) { return TweenManager::Current().KillTweensOf(transform, complete); }
int Kill(const std::string& id, bool complete) { return TweenManager::Current().Kill(id, complete); }

}  // namespace Tweens
}  // namespace engine
