/*
 * Checks an outline, stores it as convex pieces in local space, and later places those pieces in
 * the world. SetPoints does the splitting once per accepted outline; BuildWorldShapes only maps
 * the stored result. The two share m_single, which tells whether the corners lie in m_singlePiece
 * or in m_pieces.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonSplitter.h"
#include "engine/physics/WorldShapes.h"

#include <box2d/b2_settings.h>

#include <algorithm>

namespace engine {

bool PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    PolygonSplitter::Result split = PolygonSplitter::Split(points, b2_maxPolygonVertices);
    // Nothing has been stored yet, so a refusal leaves the previous outline and its pieces intact.
    if (split.pieces.empty()) {
        Log::Error("polygon collider of '{}': outline of {} points refused: {}", gameObject().name(), points.size(),
                   PolygonSplitter::Describe(split.outcome));
        return false;
    }
    if (split.outcome == PolygonSplitter::Outcome::Split)
        Log::Debug("polygon collider of '{}': outline of {} points split into {} convex pieces", gameObject().name(),
                   points.size(), split.pieces.size());
    m_points = std::move(points);
    m_pieces = std::move(split.pieces);
    m_single = 0;
    // A convex pentagon ends with m_single = 5 and m_pieces empty; with several pieces m_single
    // stays 0. The size check keeps the copy within the fixed array.
    if (m_pieces.size() == 1 && m_pieces[0].size() <= m_singlePiece.size()) {
        m_single = static_cast<int>(m_pieces[0].size());
        std::copy(m_pieces[0].begin(), m_pieces[0].end(), m_singlePiece.begin());
        m_pieces = {};
    }
    MarkShapeChanged();
    return true;
}

void PolygonCollider2D::BuildWorldShapes(const Affine2D& m, WorldShapes& out) const {
    // AddPolygon appends, so without this the previous placement's pieces would remain. With no
    // outline set, the result stays empty.
    out.Clear();
    if (m_single > 0) {
        out.AddPolygon(m_singlePiece.data(), m_single, offset(), m);
        return;
    }
    for (const auto& piece : m_pieces) out.AddPolygon(piece.data(), static_cast<int>(piece.size()), offset(), m);
}

}  // namespace engine
