/*
 * Keeps a tree of transforms whose local values are the source and whose world matrices are caches
 * filled on reading. World setters convert to local values through the parent, then mark this
 * transform and its clean descendants dirty; localToWorld later rebuilds from the topmost dirty
 * ancestor down. Each transform counts its clean children, and every change of m_dirty or of
 * parent has to keep that count right, or marks would miss children. Rotation and scale are also
 * summed and multiplied directly up the chain, without the matrix.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};  // a zero scale has no inverse; identity is the safe answer
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // Chosen so the inverse sends (tx, ty) back to the origin: with scale 2 and tx 6, a is 0.5 and
    // tx becomes -3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Transform::~Transform() {
    // The owner detaches the whole hierarchy before deleting; a transform never outlives links.
    assert(m_children.empty() && "Transform destroyed with children still attached");
}

// Used when this transform's own values changed, so unlike MarkSubtreeDirty it bumps the version
// and notifies even if already dirty. The parent's count drops only on the step from clean to
// dirty; a second drop would hide a clean sibling from later marks.
void Transform::MarkDirty() {
    if (!m_dirty && m_parent) --m_parent->m_cleanChildren;
    m_dirty = true;
    m_inverseDirty = true;
    ++m_version;
    if (m_cleanChildren > 0) MarkChildrenDirty();
    if (m_listensForChanges) OnTransformChanged();
}

void Transform::MarkSubtreeDirty() {
    // Children are dirtied eagerly so a read never sees a stale ancestor. A transform is made
    // clean only by reading it, which cleans its ancestors first; so a dirty one has a dirty
    // subtree that nobody has read since, and one more change there needs no second walk.
    if (m_dirty) return;
    if (m_parent) --m_parent->m_cleanChildren;
    m_dirty = true;
    m_inverseDirty = true;
    ++m_version;
    if (m_cleanChildren > 0) MarkChildrenDirty();
    if (m_listensForChanges) OnTransformChanged();
}

// Each clean child takes one off m_cleanChildren as it is marked, which ends the loop early: with
// five children and only the second clean, two are visited.
void Transform::MarkChildrenDirty() {
    // Only clean children need marking. Children nobody reads (an idle effect under a moving
    // fish) stay dirty, and the count spares a walk over them, each one a likely cache miss.
    for (size_t i = 0; m_cleanChildren > 0 && i < m_children.size(); ++i) m_children[i]->MarkSubtreeDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, float degrees) {
    m_localPosition = p;
    m_localRotation = degrees;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, float degrees) {
    if (!m_parent) {
        SetLocalPositionAndRotation(p, degrees);
        return;
    }
    // The parent's inverse turns the world point into local coordinates; z has no matrix and is a
    // plain difference.
    const Vector2 local = m_parent->worldToLocal().Apply({p.x, p.y});
    const float parentZ = m_parent->position().z;
    SetLocalPositionAndRotation({local.x, local.y, p.z - parentZ}, degrees - m_parent->rotation());
}

void Transform::SetLocalPosition(Vector3 p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
    m_localRotation = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    m_localScale = s;
    MarkDirty();
}

const Affine2D& Transform::localToWorld() const {
    if (m_dirty) {
        float r = m_localRotation * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        Affine2D local{cs * m_localScale.x, sn * m_localScale.x, -sn * m_localScale.y, cs * m_localScale.y,
                       m_localPosition.x, m_localPosition.y};
        if (m_parent) {
            // This call also refreshes the parent's m_worldZ, so it must come before the next line
            // reads it.
            m_world = m_parent->localToWorld() * local;
            m_worldZ = m_parent->m_worldZ + m_localPosition.z;
        } else {
            m_world = local;
            m_worldZ = m_localPosition.z;
        }
        m_dirty = false;
        // The parent was cleaned just above, so a clean transform has clean ancestors, which is
        // what MarkSubtreeDirty's early return relies on.
        if (m_parent) ++m_parent->m_cleanChildren;
    }
    return m_world;
}

const Affine2D& Transform::worldToLocal() const {
    // Reading localToWorld clears m_dirty but not m_inverseDirty, so the inverse is still rebuilt
    // after the matrix alone has been read.
    if (m_inverseDirty || m_dirty) {
        m_worldInverse = localToWorld().Inverse();
        m_inverseDirty = false;
    }
    return m_worldInverse;
}

Vector3 Transform::position() const {
    // Has to run before m_worldZ is read, since it refreshes both.
    const Affine2D& m = localToWorld();
    return {m.tx, m.ty, m_worldZ};
}

void Transform::SetPosition(Vector3 p) {
    if (m_parent) {
        Vector2 local = m_parent->worldToLocal().Apply({p.x, p.y});
        float parentZ = m_parent->position().z;
        SetLocalPosition({local.x, local.y, p.z - parentZ});
    } else {
        SetLocalPosition(p);
    }
}

// The sum is not wrapped: 20 degrees under a parent at 350 gives 370.
float Transform::rotation() const {
    float r = m_localRotation;
    for (const Transform* t = m_parent; t; t = t->m_parent) r += t->m_localRotation;
    return r;
}

void Transform::SetRotation(float degrees) {
    float parentRotation = m_parent ? m_parent->rotation() : 0.f;
    SetLocalRotation(degrees - parentRotation);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* t = m_parent; t; t = t->m_parent) s = Vector3::Scale(s, t->m_localScale);
    return s;
}

Vector2 Transform::right() const {
    float r = rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vector2 Transform::up() const {
    float r = rotation() * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

void Transform::SetRight(Vector2 direction) {
    // A near-zero vector has no direction, so the rotation is left alone.
    if (direction.SqrLength() < 1e-12f) return;
    SetRotation(std::atan2(direction.y, direction.x) * kRad2Deg);
}

void Transform::SetUp(Vector2 direction) {
    if (direction.SqrLength() < 1e-12f) return;
    // The y axis is 90 degrees ahead of the x axis: direction (0, 1) gives 90 - 90 = 0.
    SetRotation(std::atan2(direction.y, direction.x) * kRad2Deg - 90.f);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    // Only the sign of axis.z counts; a z of 0 turns the positive way.
    float signedDegrees = axis.z < 0 ? -degrees : degrees;
    float r = signedDegrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Vector3 p = position();
    Vector2 offset{p.x - point.x, p.y - point.y};
    Vector2 rotated{offset.x * cs - offset.y * sn, offset.x * sn + offset.y * cs};
    SetPosition({point.x + rotated.x, point.y + rotated.y, p.z});
    // World rotation is a sum of local ones, so adding the angle locally turns the object by the
    // same amount in the world.
    SetLocalRotation(m_localRotation + signedDegrees);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 w = localToWorld().Apply({local.x, local.y});
    // z is only offset, not scaled, and InverseTransformPoint mirrors this.
    return {w.x, w.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 l = worldToLocal().Apply({world.x, world.y});
    return {l.x, l.y, world.z - position().z};
}

// Applies rotation alone, so scale does not alter the vector's length.
Vector2 Transform::TransformDirection(Vector2 local) const {
    float r = rotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {local.x * cs - local.y * sn, local.x * sn + local.y * cs};
}

// Unlinks and corrects the old parent's count but leaves the cached matrix as it was; SetParent
// marks it dirty afterwards.
void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (!m_dirty) --m_parent->m_cleanChildren;
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    assert((!parent || !parent->IsChildOf(*this)) && "SetParent would create a cycle");
    // World values and the active state are read before any link changes, since they depend on the
    // old ancestors.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject& self = gameObject();
    bool wasActive = self.activeInHierarchy();

    if (m_parent) {
        DetachFromParent();
    } else {
        self.OnBecameChild();
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        // Balances the MarkDirty below, which takes one off the new parent's count if this
        // transform is clean.
        if (!m_dirty) ++parent->m_cleanChildren;
    } else {
        self.OnBecameRoot();
    }
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 gives local 3; under a parent scale near zero
        // the world scale is kept as the local one.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
        m_localRotation = worldRot - (parent ? parent->rotation() : 0.f);
        MarkDirty();
        SetPosition(worldPos);
    } else {
        MarkDirty();
    }
    self.PropagateActivation(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return gameObject().RootIndex();
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) {
        gameObject().SetRootIndex(index);
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so with four siblings the highest index is 3 and a larger one
    // means last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    // The order does not affect the matrix, so only the version moves and nothing is marked dirty.
    ++m_version;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Searches direct children for the first name, then recurses with the rest. If one match lacks the
// remaining path, later siblings of the same name are tried.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->gameObject().name() == head) {
            if (slash == std::string::npos) return child;
            if (Transform* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as its own child; SetParent's assert thereby
// also rejects parenting to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

}  // namespace engine
