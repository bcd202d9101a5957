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
    m_complete = true;
    m_replaceable = false;
    NextPlacement();
}

void WorldShapes::NextPlacement() {
    if (++m_placement != 0) return;
    // After 2^32 placements a stale stamp could read as current: start the count again.
    for (Piece& piece : m_pieces) piece.placedAt = piece.polygonAt = 0;
    m_placement = 1;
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
    if (!(std::fabs(det) > kMinDeterminant)) {  // also refuses NaN
        m_complete = m_replaceable = false;
        return;
    }
    if (static_cast<int>(m_pieces.size()) <= m_count) {
        m_pieces.emplace_back();
        m_local.emplace_back();
    }
    Piece& piece = m_pieces[static_cast<size_t>(m_count)];
    LocalPiece& shifted = m_local[static_cast<size_t>(m_count)];
    // A mirroring map turns counter-clockwise into clockwise; walk the corners backwards then.
    bool mirrored = det < 0;
    b2Vec2 lo(0, 0), hi(0, 0);
    b2Vec2 localLo(0, 0), localHi(0, 0);
    for (int i = 0; i < count; ++i) {
        Vector2 corner = local[i] + offset;
        shifted.corners[i] = corner;
        b2Vec2 l(corner.x, corner.y);
        localLo = i ? b2Min(localLo, l) : l;
        localHi = i ? b2Max(localHi, l) : l;
        Vector2 w = toWorld.Apply(local[mirrored ? count - 1 - i : i] + offset);
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) {
            m_complete = m_replaceable = false;
            return;
        }
        b2Vec2 v(w.x, w.y);
        piece.vertices[i] = v;
        lo = i ? b2Min(lo, v) : v;
        hi = i ? b2Max(hi, v) : v;
    }
    piece.count = count;
    piece.placedAt = m_placement;
    piece.box.lowerBound = lo;
    piece.box.upperBound = hi;
    m_localLow = m_count ? b2Min(m_localLow, localLo) : localLo;
    m_localHigh = m_count ? b2Max(m_localHigh, localHi) : localHi;
    m_toWorld = toWorld;
    m_mirrored = mirrored;
    m_replaceable = m_complete;
    Include(piece.box);
    ++m_count;
}

bool WorldShapes::Replace(const Affine2D& toWorld) {
    if (!m_replaceable) return false;
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (!(std::fabs(det) > kMinDeterminant)) return false;
    // The local bounds mapped: every placed corner lies inside, up to rounding, which the margin
    // covers. Far beyond any field a corner could overflow; such a move is rebuilt instead.
    const Vector2 center{(m_localLow.x + m_localHigh.x) * 0.5f, (m_localLow.y + m_localHigh.y) * 0.5f};
    const Vector2 half{(m_localHigh.x - m_localLow.x) * 0.5f, (m_localHigh.y - m_localLow.y) * 0.5f};
    const Vector2 mid = toWorld.Apply(center);
    float ex = std::fabs(toWorld.a) * half.x + std::fabs(toWorld.c) * half.y;
    float ey = std::fabs(toWorld.b) * half.x + std::fabs(toWorld.d) * half.y;
    constexpr float kLimit = 1e30f;
    if (!(std::fabs(mid.x) + ex < kLimit) || !(std::fabs(mid.y) + ey < kLimit)) return false;  // also NaN
    ex += (std::fabs(mid.x) + ex) * 1e-6f + 1e-6f;
    ey += (std::fabs(mid.y) + ey) * 1e-6f + 1e-6f;
    m_aabb.lowerBound.Set(mid.x - ex, mid.y - ey);
    m_aabb.upperBound.Set(mid.x + ex, mid.y + ey);
    m_toWorld = toWorld;
    m_mirrored = det < 0;
    NextPlacement();
    return true;
}

const WorldShapes::Piece& WorldShapes::Placed(int i) const {
    Piece& piece = m_pieces[static_cast<size_t>(i)];
    if (piece.placedAt == m_placement) return piece;
    // The same arithmetic as AddPolygon, so a piece placed late is the piece a rebuild makes.
    const LocalPiece& local = m_local[static_cast<size_t>(i)];
    const int count = piece.count;
    b2Vec2 lo(0, 0), hi(0, 0);
    for (int k = 0; k < count; ++k) {
        Vector2 w = m_toWorld.Apply(local.corners[m_mirrored ? count - 1 - k : k]);
        b2Vec2 v(w.x, w.y);
        piece.vertices[k] = v;
        lo = k ? b2Min(lo, v) : v;
        hi = k ? b2Max(hi, v) : v;
    }
    piece.box.lowerBound = lo;
    piece.box.upperBound = hi;
    piece.placedAt = m_placement;
    return piece;
}

const b2Shape& WorldShapes::shape(int i) const {
    assert(i >= 0 && i < m_count);
    if (m_isCircle) return m_circle;
    if (m_polygons.size() < m_pieces.size()) m_polygons.resize(m_pieces.size());
    b2PolygonShape& poly = m_polygons[static_cast<size_t>(i)];
    const Piece& piece = Placed(i);
    if (piece.polygonAt != m_placement) {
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
        m_pieces[static_cast<size_t>(i)].polygonAt = m_placement;
    }
    return poly;
}

bool WorldShapes::Overlap(const WorldShapes& a, const WorldShapes& b, uint64_t& tests) {
    for (int i = 0; i < a.m_count; ++i) {
        for (int j = 0; j < b.m_count; ++j) {
            // Skip pieces whose own bounds are apart (the overall bounds of a replaced set are
            // wider than its shapes).
            const b2AABB& boxA = a.m_isCircle ? a.m_aabb : a.Placed(i).box;
            const b2AABB& boxB = b.m_isCircle ? b.m_aabb : b.Placed(j).box;
            if (!b2TestOverlap(boxA, boxB)) continue;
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
