#pragma once
// A rectangular trigger centred on the object's origin (plus offset); it turns, scales and
// mirrors with the object.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    /// Width and height in the object's local units; 1 x 1 by default.
    Vector2 size() const { return m_size; }
    /// Sets the size; a negative or non-finite side is logged and refused. A zero side makes a
    /// box that touches nothing.
    void SetSize(Vector2 size);

    void BuildWorldShapes(const Affine2D& localToWorld, WorldShapes& out) const override;

private:
    Vector2 m_size{1, 1};
};

}  // namespace engine
