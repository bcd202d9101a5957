/*
 * Holds a collider's filter settings and reports their changes to the contact system through its
 * slot. Setters store the value, bump a version and, while registered, flag the slot for the next
 * Sync. Bounds and point tests work without registration.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactSystem.h"
#include "engine/physics/WorldShapes.h"

#include <algorithm>
#include <cassert>

namespace engine {

Collider2D::~Collider2D() {
    // The engine disables a component before deleting it, which already left the system; this
    // covers a collider deleted some other way.
    if (m_system) m_system->Unregister(*this);
}

void Collider2D::MarkShapeChanged() {
    ++m_shapeVersion;
    if (m_system) m_system->ColliderChanged(m_slot);
}

void Collider2D::OnDestroyRequested() {
    // Only flags the slot: its pairs go at the next Sync, the slot itself at Unregister.
    if (m_system) m_system->ColliderGone(m_slot);
}

int Collider2D::layer() const {
    if (m_layer >= 0) return m_layer;
    int objectLayer = gameObject().layer();
    return (objectLayer >= 0 && objectLayer < kLayerCount) ? objectLayer : 0;
}

void Collider2D::SetLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount && "collider layers are 0..31");
    // Without asserts, 40 becomes 31 and -3 becomes 0, so -1 (follow the object) cannot be set
    // here.
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (layer == m_layer) return;
    m_layer = layer;
    MarkShapeChanged();
}

void Collider2D::SetMask(uint32_t mask) {
    if (mask == m_mask) return;
    m_mask = mask;
    // Counted at once because Sync consults the watcher counts of slots it visits before this one.
    if (m_system) m_system->Watch(m_slot, mask);
    MarkShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset == m_offset) return;
    m_offset = offset;
    MarkShapeChanged();
}

Rect Collider2D::bounds() const {
    // Built afresh, since Sync may have left the slot's shapes behind a move.
    WorldShapes shapes;
    BuildWorldShapes(transform().localToWorld(), shapes);
    if (shapes.empty()) return {};
    const b2AABB& box = shapes.aabb();
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    WorldShapes shapes;
    BuildWorldShapes(transform().localToWorld(), shapes);
    return shapes.Contains(worldPoint);
}

void Collider2D::OnEnable() {
    if (ContactSystem* system = ContactSystem::TryCurrent()) system->Register(*this);
}

void Collider2D::OnDisable() {
    if (m_system) m_system->Unregister(*this);
}

}  // namespace engine
