#include "engine/physics/CircleCollider2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0) {
        Log::Error("circle collider of '{}': radius {} refused (must be finite and >= 0)", gameObject().name(), radius);
        return;
    }
    if (radius == m_radius) return;
    m_radius = radius;
    MarkShapeChanged();
}

void CircleCollider2D::BuildWorldShapes(const Affine2D& m, WorldShapes& out) const {
    // The lengths of the matrix columns are the world scale along the object's own axes.
    float scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    out.SetCircle(m.Apply(offset()), m_radius * std::max(scaleX, scaleY));
}

}  // namespace engine
