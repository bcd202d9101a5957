#pragma once
// Accessors for value tweens: what a tween reads at start and writes every frame.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <functional>

namespace engine::detail {

struct PositionAccess {
    Transform* t = nullptr;
    Vector3 Get() const { return t->position(); }
    void Set(Vector3 v) const { t->SetPosition(v); }
};

struct LocalPositionAccess {
    Transform* t = nullptr;
    Vector3 Get() const { return t->localPosition(); }
    void Set(Vector3 v) const { t->SetLocalPosition(v); }
};

/// One axis of the world position; the other axes stay free for other tweens.
template <float Vector3::*Axis>
struct PositionAxisAccess {
    Transform* t = nullptr;
    float Get() const { return t->position().*Axis; }
    void Set(float v) const {
        Vector3 p = t->position();
        p.*Axis = v;
        t->SetPosition(p);
    }
};

template <float Vector3::*Axis>
struct LocalPositionAxisAccess {
    Transform* t = nullptr;
    float Get() const { return t->localPosition().*Axis; }
    void Set(float v) const {
        Vector3 p = t->localPosition();
        p.*Axis = v;
        t->SetLocalPosition(p);
    }
};

struct LocalScaleAccess {
    Transform* t = nullptr;
    Vector3 Get() const { return t->localScale(); }
    void Set(Vector3 v) const { t->SetLocalScale(v); }
};

template <float Vector3::*Axis>
struct LocalScaleAxisAccess {
    Transform* t = nullptr;
    float Get() const { return t->localScale().*Axis; }
    void Set(float v) const {
        Vector3 s = t->localScale();
        s.*Axis = v;
        t->SetLocalScale(s);
    }
};

struct RotationAccess {
    Transform* t = nullptr;
    float Get() const { return t->rotation(); }
    void Set(float v) const { t->SetRotation(v); }
};

struct LocalRotationAccess {
    Transform* t = nullptr;
    float Get() const { return t->localRotation(); }
    void Set(float v) const { t->SetLocalRotation(v); }
};

/// A getter and a setter supplied by the caller.
template <class T>
struct FunctionAccess {
    std::function<T()> get;
    std::function<void(T)> set;
    T Get() const { return get(); }
    void Set(T v) const { set(v); }
};

/// Integers are tweened as floats and rounded to the nearest on every write.
struct IntFunctionAccess {
    std::function<int()> get;
    std::function<void(int)> set;
    float Get() const { return static_cast<float>(get()); }
    void Set(float v) const { set(static_cast<int>(std::lround(v))); }
};

/// Only a setter: the start value is fixed when the tween is made.
template <class T>
struct SetterAccess {
    std::function<void(T)> set;
    T Get() const { return T{}; }
    void Set(T v) const { set(v); }
};

struct IntSetterAccess {
    std::function<void(int)> set;
    float Get() const { return 0; }
    void Set(float v) const { set(static_cast<int>(std::lround(v))); }
};

}  // namespace engine::detail
