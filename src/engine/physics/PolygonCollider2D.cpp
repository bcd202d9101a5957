#include "engine/physics/PolygonCollider2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonSplitter.h"
#include "engine/physics/WorldShapes.h"

#include <box2d/b2_settings.h>

namespace engine {

bool PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    PolygonSplitter::Result split = PolygonSplitter::Split(points, b2_maxPolygonVertices);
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
    MarkShapeChanged();
    return true;
}

void PolygonCollider2D::BuildWorldShapes(const Affine2D& m, WorldShapes& out) const {
    out.Clear();
    for (const auto& piece : m_pieces) out.AddPolygon(piece.data(), static_cast<int>(piece.size()), offset(), m);
}

}  // namespace engine
