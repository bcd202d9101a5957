#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform::RectTransform(GameObject& owner) : Transform(owner) { ListenForChanges(); }

RectTransform* RectTransform::Of(const GameObject& object) { return dynamic_cast<RectTransform*>(&object.transform()); }

void RectTransform::SetAnchorMin(Vector2 anchor) {
    m_anchorMin = anchor;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    m_anchorMax = anchor;
    ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
    m_pivot = pivot;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    m_anchoredPosition = position;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    m_sizeDelta = sizeDelta;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const { return m_anchoredPosition - Mul(m_sizeDelta, m_pivot); }

Vector2 RectTransform::offsetMax() const { return m_anchoredPosition + Mul(m_sizeDelta, Vector2{1, 1} - m_pivot); }

void RectTransform::SetOffsetMin(Vector2 offset) {
    // Moving the lower-left corner alone: the size shrinks by the shift, and the pivot moves by
    // the part of the shift on its far side.
    Vector2 shift = offset - offsetMin();
    m_sizeDelta -= shift;
    m_anchoredPosition += Mul(shift, Vector2{1, 1} - m_pivot);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 shift = offset - offsetMax();
    m_sizeDelta += shift;
    m_anchoredPosition += Mul(shift, m_pivot);
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = ParentRect();
    if (axis == Axis::Horizontal)
        m_sizeDelta.x = size - parent.width * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = size - parent.height * (m_anchorMax.y - m_anchorMin.y);
    ApplyLayout();
}

void RectTransform::SetSize(Vector2 size) {
    Rect parent = ParentRect();
    m_sizeDelta = {size.x - parent.width * (m_anchorMax.x - m_anchorMin.x),
                   size.y - parent.height * (m_anchorMax.y - m_anchorMin.y)};
    ApplyLayout();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect& r = m_rect;
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.yMax(), 0}), TransformPoint({r.xMax(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Affine2D& m = localToWorld();
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // collapsed: no area to hit
    return m_rect.Contains(worldToLocal().Apply(world));
}

Rect RectTransform::ParentRect() const {
    const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->m_rect : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    return {parentRect.x + parentRect.width * math::Lerp(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
            parentRect.y + parentRect.height * math::Lerp(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
}

void RectTransform::ApplyLayout() {
    Rect parent = ParentRect();
    m_layoutParent = this->parent();
    Vector2 size{parent.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                 parent.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    Rect rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    bool rectChanged = rect != m_rect;
    m_rect = rect;

    Vector2 local = AnchorReference(parent) + m_anchoredPosition;
    m_appliedLocal = local;
    Vector3 current = localPosition();
    if (current.x != local.x || current.y != local.y) {
        m_applying = true;
        SetLocalPosition({local.x, local.y, current.z});
        m_applying = false;
    }
    if (!rectChanged) return;
    // Children are laid out against our rect; only a changed rect moves or resizes them.
    for (Transform* child : children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ApplyLayout();
}

void RectTransform::OnTransformChanged() {
    if (m_applying) return;
    if (parent() != m_layoutParent) {
        // A new parent: keep the layout values and place against the new parent's rect. When the
        // re-parent keeps the world position, the SetPosition that follows comes back through
        // the branch below and turns into an anchored position.
        ApplyLayout();
        return;
    }
    Vector3 local = localPosition();
    if (local.x == m_appliedLocal.x && local.y == m_appliedLocal.y) return;  // an ancestor moved, not us
    m_appliedLocal = {local.x, local.y};
    m_anchoredPosition = m_appliedLocal - AnchorReference(ParentRect());
}

}  // namespace engine
