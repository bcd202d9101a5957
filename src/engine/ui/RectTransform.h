#pragma once
// The transform of a UI element: a rectangle laid out inside its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta, all in the parent's local units (canvas pixels
// under a Canvas, y up). The local position follows from the layout, and the layout follows a
// local position set directly (tweens move elements with SetLocalPosition or SetPosition).
//
//   anchor reference = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   localPosition    = anchor reference + anchoredPosition
//   size             = parent size * (anchorMax - anchorMin) + sizeDelta
//
// A RectTransform whose parent is not a RectTransform (a canvas root) lays out against an empty
// rectangle at the parent's origin, so its size is its sizeDelta.

#include "engine/core/Transform.h"

#include <array>

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    explicit RectTransform(GameObject& owner);

    /// The transform of `object` as a RectTransform, or null when it has a plain Transform.
    static RectTransform* Of(const GameObject& object);

    /// Lower-left anchor as a fraction of the parent rect (0..1 per axis; not clamped).
    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    /// Upper-right anchor as a fraction of the parent rect.
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    /// Both anchors at once (one layout pass).
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    /// The point the rect is placed and turned by, as a fraction of the rect (0,0 lower-left).
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot);
    /// The pivot's offset from the anchor reference point, in parent units.
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    /// The size beyond the span of the anchors, in parent units (the size when anchors meet).
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);

    /// Sets the size along `axis` in parent units, keeping anchors, pivot and anchored position.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Sets both sizes in parent units (SetSizeWithCurrentAnchors on each axis).
    void SetSize(Vector2 size);
    /// The current size in parent units.
    Vector2 size() const { return {m_rect.width, m_rect.height}; }

    /// The rectangle in this transform's own local units, around the pivot (the pivot is 0,0).
    Rect rect() const { return m_rect; }
    /// World positions of the corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// True when the world point lies in the rect, respecting rotation and scale up the chain.
    /// A collapsed (zero-scale) rect contains nothing.
    bool ContainsWorldPoint(Vector2 world) const;

protected:
    void OnTransformChanged() override;

private:
    /// Recomputes size and local position from the parent's rect, then lays out children whose
    /// layout depends on a rect that changed.
    void ApplyLayout();
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{};
    Vector2 m_sizeDelta{100, 100};
    Rect m_rect{-50, -50, 100, 100};

    const Transform* m_layoutParent = nullptr;  // the parent the layout was last made against
    Vector2 m_appliedLocal{};                   // the local position the layout last accounted for
    bool m_applying = false;                    // our own SetLocalPosition is running
};

}  // namespace engine
