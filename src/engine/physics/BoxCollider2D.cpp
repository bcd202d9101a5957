/*
 * Validates a box's size and turns it into a four-corner polygon, with offset and world matrix
 * handed to AddPolygon.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldShapes.h"

#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    // NaN compares false with 0, so it needs the isfinite test.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
        Log::Error("box collider of '{}': size {} x {} refused (sides must be finite and >= 0)", gameObject().name(),
                   size.x, size.y);
        return;
    }
    if (size == m_size) return;
    m_size = size;
    MarkShapeChanged();
}

void BoxCollider2D::BuildWorldShapes(const Affine2D& m, WorldShapes& out) const {
    out.Clear();
    // Returning after Clear leaves no shape for a zero side.
    if (!(m_size.x > 0) || !(m_size.y > 0)) return;
    float hx = m_size.x / 2, hy = m_size.y / 2;
    // Size 4 x 2 gives (-2, -1), (2, -1), (2, 1), (-2, 1).
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    out.AddPolygon(corners, 4, offset(), m);
}

}  // namespace engine
