#pragma once
// Base of the 2D trigger shapes. Every collider is a trigger: it never pushes anything, it only
// tells both objects' components (OnTriggerEnter2D) when it begins to overlap another collider.
// Shapes follow the object's world transform, scale and mirroring included. A collider takes
// part while it is enabled and its object is active; leaving (disable, deactivate, destroy)
// forgets its overlaps, so coming back while still overlapping reports a new enter.
//
// Filtering: a collider sits on one layer (0..31) and reacts to the layers in its mask. Two
// colliders are tested only when each one's mask holds the other's layer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class ContactSystem;
class WorldShapes;
struct Affine2D;

class Collider2D : public Component {
public:
    /// A mask holding every layer.
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr int kLayerCount = 32;

    ~Collider2D() override;

    /// The layer this collider is on: the one set with SetLayer, else its object's layer (an
    /// object layer outside 0..31 counts as 0).
    int layer() const;
    /// Puts this collider on `layer` (0..31) whatever its object's layer is.
    void SetLayer(int layer);
    /// Layers this collider reacts to, one bit per layer; every layer by default.
    uint32_t mask() const { return m_mask; }
    void SetMask(uint32_t mask);

    /// Shift of the shape from the object's origin, in the object's local units.
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 offset);

    /// Stable identity used to order contact reports: the order in which colliders first joined
    /// the contact system (1, 2, ...); 0 until then.
    uint32_t id() const { return m_id; }

    /// World-space bounds of the shape as the transform is now (empty rect when it has no shape).
    Rect bounds() const;
    /// True when `worldPoint` lies inside or on the shape as the transform is now.
    bool OverlapPoint(Vector2 worldPoint) const;

    /// Writes this collider's shapes, mapped by `localToWorld`, into `out` (cleared first).
    virtual void BuildWorldShapes(const Affine2D& localToWorld, WorldShapes& out) const = 0;
    /// Changes whenever the local geometry, layer or mask changes.
    unsigned shapeVersion() const { return m_shapeVersion; }

    // Joining and leaving the contact system follow OnEnable/OnDisable exactly.
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D() = default;
    /// Subclasses call this after any change to their geometry.
    void MarkShapeChanged();
    void OnDestroyRequested() override;

private:
    friend class ContactSystem;

    Vector2 m_offset{};
    uint32_t m_mask = kAllLayers;
    int m_layer = -1;  // -1: follow the object's layer
    unsigned m_shapeVersion = 0;

    // Owned by the contact system while registered.
    ContactSystem* m_system = nullptr;
    int m_slot = -1;
    uint32_t m_id = 0;
};

}  // namespace engine
