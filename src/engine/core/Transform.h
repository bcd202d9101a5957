#pragma once
// Position, rotation (degrees about z) and scale of a game object, relative to its parent.
// World values are derived through a cached affine matrix, recomputed only when a local value
// of this transform or of an ancestor has changed.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty); z is carried separately.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;  // this after o
    Affine2D Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    virtual ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

    // Local values, relative to the parent.
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    /// Degrees about z.
    float localRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    /// World rotation in degrees about z: the sum of the local rotations up the chain.
    float rotation() const;
    void SetRotation(float degrees);
    /// Both at once, so the subtree is marked changed once rather than twice.
    void SetLocalPositionAndRotation(Vector3 p, float degrees);
    /// World position and rotation at once (as SetPosition then SetRotation).
    void SetPositionAndRotation(Vector3 p, float degrees);
    /// Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    /// The object's own x axis (right) and y axis (up) in world space, unit length.
    Vector2 right() const;
    Vector2 up() const;
    /// Points the object's x axis (`right`) along `direction`.
    void SetRight(Vector2 direction);
    void SetUp(Vector2 direction);

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(float degrees) { SetLocalRotation(m_localRotation + degrees); }
    /// Rotates the object about the world `point` by `degrees` about the z `axis` (+1 or -1).
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const;

    const Affine2D& localToWorld() const;
    const Affine2D& worldToLocal() const;

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    /// Bumped whenever this transform's world matrix may have changed since it was last read;
    /// renderers and colliders keep it with what they made from the matrix and compare it to
    /// skip work. (Several changes with no read between may bump it once.)
    unsigned version() const { return m_version; }

protected:
    /// Called after any change that moves this transform in the world (UI layout listens),
    /// once a subclass has asked for it with ListenForChanges (most transforms never do, and
    /// their marks then skip the call).
    virtual void OnTransformChanged() {}
    void ListenForChanges() { m_listensForChanges = true; }
    void MarkDirty();

private:
    void MarkSubtreeDirty();
    void MarkChildrenDirty();
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    void DetachFromParent();

    // What a frame's move and read touch comes first, together (a field of thousands of fish
    // walks every transform several times a frame); the hierarchy and the inverse follow.
    Transform* m_parent = nullptr;
    Vector3 m_localPosition{};
    float m_localRotation = 0;
    mutable Affine2D m_world;
    mutable unsigned m_version = 0;
    mutable bool m_dirty = true;
    mutable bool m_inverseDirty = true;
    bool m_listensForChanges = false;
    Vector3 m_localScale{1, 1, 1};
    mutable float m_worldZ = 0;
    /// Children whose m_dirty is false: a mark walks the children only while some are clean.
    mutable int m_cleanChildren = 0;

    GameObject* m_gameObject;
    std::vector<Transform*> m_children;
    mutable Affine2D m_worldInverse;
};

}  // namespace engine
