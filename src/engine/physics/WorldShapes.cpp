#include "engine/physics/WorldShapes.h"

#include "engine/core/Transform.h"

#include <box2d/b2_settings.h>

#include <cassert>
#include <cmath>

namespace engine {

namespace {

const b2Transform& Identity() {
    static const b2Transform identity = [] {
        b2Transform t;
        t.SetIdentity();
        return t;
    }();
    return identity;
}

// Below this a shape is a point or a sliver that should not take part in contacts (an object
// scaled to zero while it pops in, say).
constexpr float kMinRadius = 1e-6f;
constexpr float kMinDeterminant = 1e-10f;

}  // namespace

WorldShapes::WorldShapes() {
    m_aabb.lowerBound.SetZero();
    m_aabb.upperBound.SetZero();
}

void WorldShapes::Clear() {
    m_count = 0;
    m_isCircle = false;
}

void WorldShapes::Include(const b2AABB& box) {
    if (m_count == 0)
        m_aabb = box;
    else
        m_aabb.Combine(box);
}

void WorldShapes::SetCircle(Vector2 center, float radius) {
    Clear();
    if (!(radius > kMinRadius) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return;
    m_circle.m_p.Set(center.x, center.y);
    m_circle.m_radius = radius;
    m_isCircle = true;
    m_aabb.lowerBound.Set(center.x - radius, center.y - radius);
    m_aabb.upperBound.Set(center.x + radius, center.y + radius);
    m_count = 1;
}

void WorldShapes::AddPolygon(const Vector2* local, int count, Vector2 offset, const Affine2D& toWorld) {
    assert(count >= 3 && count <= b2_maxPolygonVertices && "a convex piece has 3..8 corners");
    assert(!m_isCircle && "a shape set holds one circle or polygons, not both");
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (!(std::fabs(det) > kMinDeterminant)) return;  // also refuses NaN

    if (static_cast<int>(m_pieces.size()) <= m_count) m_pieces.emplace_back();
    Piece& piece = m_pieces[static_cast<size_t>(m_count)];
    // A mirroring map turns counter-clockwise into clockwise; walk the corners backwards then.
    bool mirrored = det < 0;
    b2Vec2 lo(0, 0), hi(0, 0);
    for (int i = 0; i < count; ++i) {
        Vector2 w = toWorld.Apply(local[mirrored ? count - 1 - i : i] + offset);
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) return;
        b2Vec2 v(w.x, w.y);
        piece.vertices[i] = v;
        lo = i ? b2Min(lo, v) : v;
        hi = i ? b2Max(hi, v) : v;
    }
    piece.count = count;
    piece.polygonReady = false;
    piece.box.lowerBound = lo;
    piece.box.upperBound = hi;
    Include(piece.box);
    ++m_count;
}

const b2Shape& WorldShapes::shape(int i) const {
    assert(i >= 0 && i < m_count);
    if (m_isCircle) return m_circle;
    if (m_polygons.size() < m_pieces.size()) m_polygons.resize(m_pieces.size());
    b2PolygonShape& poly = m_polygons[static_cast<size_t>(i)];
    Piece& piece = m_pieces[static_cast<size_t>(i)];
    if (!piece.polygonReady) {
        const int count = piece.count;
        b2Vec2 sum(0, 0);
        for (int k = 0; k < count; ++k) {
            poly.m_vertices[k] = piece.vertices[k];
            sum += piece.vertices[k];
        }
        for (int k = 0; k < count; ++k) {
            b2Vec2 edge = poly.m_vertices[(k + 1) % count] - poly.m_vertices[k];
            b2Vec2 normal(edge.y, -edge.x);
            normal.Normalize();
            poly.m_normals[k] = normal;
        }
        poly.m_count = count;
        poly.m_radius = 0;
        poly.m_centroid = (1.0f / static_cast<float>(count)) * sum;
        // The flag lives with the placement, so the next move clears it without touching the polygon.
        piece.polygonReady = true;
    }
    return poly;
}

bool WorldShapes::Overlap(const WorldShapes& a, const WorldShapes& b, uint64_t& tests) {
    bool single = a.m_count == 1 && b.m_count == 1;
    for (int i = 0; i < a.m_count; ++i) {
        for (int j = 0; j < b.m_count; ++j) {
            // With several pieces, skip pieces whose own bounds are apart; the caller has
            // already compared the overall bounds of single shapes.
            if (!single) {
                const b2AABB& boxA = a.m_isCircle ? a.m_aabb : a.m_pieces[static_cast<size_t>(i)].box;
                const b2AABB& boxB = b.m_isCircle ? b.m_aabb : b.m_pieces[static_cast<size_t>(j)].box;
                if (!b2TestOverlap(boxA, boxB)) continue;
            }
            ++tests;
            if (b2TestOverlap(&a.shape(i), 0, &b.shape(j), 0, Identity(), Identity())) return true;
        }
    }
    return false;
}

bool WorldShapes::Contains(Vector2 point) const {
    // Box2D's point tests count the boundary as inside, as overlap tests count touching.
    b2Vec2 p(point.x, point.y);
    for (int i = 0; i < m_count; ++i)
        if (shape(i).TestPoint(Identity(), p)) return true;
    return false;
}

}  // namespace engine
