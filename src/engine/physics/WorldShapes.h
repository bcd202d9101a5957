#pragma once
// The Box2D shapes of one collider placed in the world. Our transforms carry scale and
// mirroring, Box2D's only rotation and translation, so shapes are stored already mapped into
// world space and tested with identity transforms. Polygons get a zero skin radius so their
// edges are exactly where the outline says.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

namespace engine {

// Aligned so that what a move touches is one cache line.
class alignas(64) WorldShapes {
public:
    /// An empty set.
    WorldShapes();

    /// Removes every shape (storage is kept for the next rebuild).
    void Clear();
    /// Makes the set one circle; a radius too small to matter (or not finite) leaves it empty.
    void SetCircle(Vector2 center, float radius);
    /// Adds the convex counter-clockwise polygon `local[0..count)` (3..b2_maxPolygonVertices
    /// corners) shifted by `offset` and mapped through `toWorld`. A map that flattens the polygon
    /// (zero scale) adds nothing.
    void AddPolygon(const Vector2* local, int count, Vector2 offset, const Affine2D& toWorld);
    /// Moves every polygon added since the last Clear to the placement `toWorld`, as rebuilding
    /// them through the same map would, but placing each only when a test first reads it; the
    /// bounds become a box around them all (aabb() is then larger than the shapes, never smaller).
    /// False, and nothing changed, when that cannot stand for a rebuild: a circle, an empty set,
    /// a polygon the last build refused, or a map that flattens or overflows them.
    bool Replace(const Affine2D& toWorld);

    /// True when there is no shape: it overlaps nothing.
    bool empty() const { return m_count == 0; }
    /// Number of shapes (1 for a circle, one per convex piece otherwise).
    int count() const { return m_count; }
    /// Shape `i` (0 <= i < count()), in world space (its edge normals made on first use).
    const b2Shape& shape(int i) const;
    /// Bounds of every shape together; meaningless while empty.
    const b2AABB& aabb() const { return m_aabb; }

    /// True when some shape of `a` overlaps (or touches) some shape of `b`; `tests` is increased by
    /// the number of exact Box2D tests made.
    static bool Overlap(const WorldShapes& a, const WorldShapes& b, uint64_t& tests);
    /// True when the world point lies inside or on some shape.
    bool Contains(Vector2 point) const;

private:
    struct Piece;
    void Include(const b2AABB& box);
    /// Piece `i` at the current placement.
    const Piece& Placed(int i) const;

    // One placed convex piece: what a placement writes, in two cache lines, and only when a test
    // reads it: a moving shape is placed every frame but tested far less often. Its Box2D
    // polygon (about three lines with the normals) is made when a test first asks for it.
    struct alignas(64) Piece {
        b2Vec2 vertices[b2_maxPolygonVertices];
        b2AABB box;
        int count = 0;
        uint32_t placedAt = 0;   // the placement `vertices` and `box` hold
        uint32_t polygonAt = 0;  // the placement m_polygons[i] holds
    };
    // A piece as added: corners shifted by the offset, in the order given (its count is the
    // placed piece's).
    struct alignas(64) LocalPiece {
        Vector2 corners[b2_maxPolygonVertices];
    };
    /// Starts a new placement; pieces placed under an older one are placed again when read.
    void NextPlacement();

    // A move reads and writes this first cache line only (a set lives in each contact slot).
    b2AABB m_aabb;
    Affine2D m_toWorld;                          // the placement of every piece
    b2Vec2 m_localLow{0, 0}, m_localHigh{0, 0};  // bounds of every local piece
    uint32_t m_placement = 1;
    bool m_mirrored = false;
    bool m_replaceable = false;  // polygons only, and every one added since Clear was kept

    int m_count = 0;
    bool m_isCircle = false;
    bool m_complete = true;  // every polygon added since Clear was kept
    b2CircleShape m_circle;
    mutable std::vector<Piece> m_pieces;             // the first m_count are in use when !m_isCircle
    mutable std::vector<b2PolygonShape> m_polygons;  // made on demand, parallel to m_pieces
    std::vector<LocalPiece> m_local;                 // parallel to m_pieces
};

}  // namespace engine
