#pragma once
// A circular trigger. Under a non-uniform scale it stays a circle, scaled by the larger
// absolute scale axis (so a mirrored object keeps its size).

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    /// Radius in the object's local units; 0.5 by default.
    float radius() const { return m_radius; }
    /// Sets the radius; a negative or non-finite value is logged and refused.
    void SetRadius(float radius);

    void BuildWorldShapes(const Affine2D& localToWorld, WorldShapes& out) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace engine
