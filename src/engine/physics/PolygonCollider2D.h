#pragma once
// A polygonal trigger from an outline in the object's local space. Box2D tests convex polygons
// of at most b2_maxPolygonVertices (8) corners; a concave or larger outline is split into
// convex pieces, and an outline that is not a simple polygon is refused with a logged error.

#include "engine/physics/Collider2D.h"

#include <array>
#include <vector>

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    /// The outline as last accepted (either winding), in local units; empty by default, which
    /// touches nothing.
    const std::vector<Vector2>& points() const { return m_points; }
    /// Sets the outline. Returns false, logs an error and keeps the previous outline when it has
    /// fewer than three distinct corners, no area, a non-finite point, or crossing edges.
    bool SetPoints(std::vector<Vector2> points);
    /// The convex pieces the outline was split into (1 for a convex outline of <= 8 corners).
    int pieceCount() const { return m_single > 0 ? 1 : static_cast<int>(m_pieces.size()); }

    void BuildWorldShapes(const Affine2D& localToWorld, WorldShapes& out) const override;

private:
    // A convex outline (the usual case) is kept inside the collider: placing it, every frame
    // its object moves, then reads no other allocation.
    std::array<Vector2, 8> m_singlePiece{};
    int m_single = 0;                            // corners in m_singlePiece; 0: see m_pieces
    std::vector<std::vector<Vector2>> m_pieces;  // counter-clockwise convex pieces, when several
    std::vector<Vector2> m_points;
};

}  // namespace engine
