#include "engine/render/SpriteRenderer.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"

#include <cmath>
#include <string>

namespace engine {

bool SpriteRenderer::LoadSprite(std::string_view name) {
    RenderSystem* system = RenderSystem::Current();
    if (!system) {
        Log::Error("sprite '{}' for {}: no render system is running", name, gameObject().name());
        m_sprite = nullptr;
        return false;
    }
    m_sprite = system->sprites().Load(name);  // logs the file and the reason when it fails
    return m_sprite != nullptr;
}

void SpriteRenderer::RequireSprite(std::string_view name) {
    RenderSystem* system = RenderSystem::Current();
    if (!system) throw MissingAssetError("sprite '" + std::string(name) + "': no render system is running");
    m_sprite = &system->sprites().Require(name);
}

void SpriteRenderer::SetSortingOrder(int order) {
    m_sortingOrder = order;
    ChangeOrder(order);
}

void SpriteRenderer::OnEnable() { Register(m_sortingOrder); }
void SpriteRenderer::OnDisable() { Unregister(); }

const SpriteRenderer::Placement& SpriteRenderer::CurrentPlacement() const {
    const Transform& t = transform();
    if (m_placementValid && m_placementVersion == t.version()) return m_placement;
    // Split the world matrix into R(rotation) * S(scaleX, scaleY). A mirror can be read as a
    // flip in x or (turned half a turn) in y; take the sign of x from the scales up the chain,
    // so a fish with scale x = -1 reports flipX rather than an upside-down half turn.
    const Affine2D& m = t.localToWorld();
    const float lengthX = std::sqrt(m.a * m.a + m.b * m.b);
    const float signX = t.lossyScale().x < 0 ? -1.f : 1.f;
    Placement p;
    p.scaleX = signX * lengthX;
    if (lengthX > 1e-12f) {
        p.cosA = m.a / p.scaleX;
        p.sinA = m.b / p.scaleX;
    } else {
        // Collapsed x axis: read the turn from y instead.
        const float lengthY = std::sqrt(m.c * m.c + m.d * m.d);
        if (lengthY > 1e-12f) {
            p.cosA = m.d / lengthY;
            p.sinA = -m.c / lengthY;
        }
    }
    p.rotation = std::atan2(p.sinA, p.cosA) * kRad2Deg;
    p.scaleY = -m.c * p.sinA + m.d * p.cosA;
    p.x = m.tx;
    p.y = m.ty;
    m_placement = p;
    m_placementVersion = t.version();
    m_placementValid = true;
    return m_placement;
}

Vector2 SpriteRenderer::worldSize() const {
    if (!m_sprite) return {};
    const Placement& p = CurrentPlacement();
    Vector2 size = m_sprite->WorldSize();
    return {size.x * std::fabs(p.scaleX), size.y * std::fabs(p.scaleY)};
}

Rect SpriteRenderer::worldBounds() const {
    const Placement& p = CurrentPlacement();
    if (!m_sprite) return {p.x, p.y, 0, 0};
    // The quad's corners relative to the pivot, in the sprite's own frame (y up).
    const Vector2 size = m_sprite->WorldSize();
    const float left = -m_sprite->pivot.x * size.x, right = left + size.x;
    const float top = m_sprite->pivot.y * size.y, bottom = top - size.y;
    const Affine2D& m = transform().localToWorld();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector2 corner : {Vector2{left, top}, Vector2{right, top}, Vector2{right, bottom}, Vector2{left, bottom}}) {
        Vector2 w = m.Apply(corner);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool SpriteRenderer::MakeDraw(const CameraView& view, SpriteDraw& out) const {
    if (!m_sprite || !m_visible || !(m_color.a > 0)) return false;
    const Placement& p = CurrentPlacement();
    const float ppu = view.PixelsPerUnit();
    const float w = m_sprite->rect.width / m_sprite->pixelsPerUnit * std::fabs(p.scaleX) * ppu;
    const float h = m_sprite->rect.height / m_sprite->pixelsPerUnit * std::fabs(p.scaleY) * ppu;
    if (!(w > 0) || !(h > 0)) return false;
    const bool flipX = m_flipX != (p.scaleX < 0);
    const bool flipY = m_flipY != (p.scaleY < 0);
    out = SpriteDraw{};
    out.sprite = m_sprite;
    out.position = view.WorldToDesign({p.x, p.y});
    out.size = {w, h};
    // World rotations are counter-clockwise with y up; seen on screen they still turn
    // counter-clockwise, which is the draw list's convention, so the angle carries over.
    out.rotation = p.rotation;
    // Flips mirror about the pivot, so the pivot moves to the mirrored side of the quad.
    out.pivot = {flipX ? 1 - m_sprite->pivot.x : m_sprite->pivot.x, flipY ? 1 - m_sprite->pivot.y : m_sprite->pivot.y};
    out.tint = m_color;
    out.flipX = flipX;
    out.flipY = flipY;
    out.grey = m_grey;
    out.blend = m_blend;
    return true;
}

void SpriteRenderer::DrawWorld(DrawList& out, const CameraView& view) {
    SpriteDraw d;
    if (!MakeDraw(view, d)) return;
    // Cull on the screen box of the turned quad: its centre plus the half extents of a
    // rectangle turned by the rotation. The draw list's y runs down, so a counter-clockwise
    // turn maps (x, y) to (x cos + y sin, -x sin + y cos).
    const Placement& p = CurrentPlacement();
    const float ox = (0.5f - d.pivot.x) * d.size.x, oy = (0.5f - d.pivot.y) * d.size.y;
    const float cx = d.position.x + ox * p.cosA + oy * p.sinA;
    const float cy = d.position.y - ox * p.sinA + oy * p.cosA;
    const float ac = std::fabs(p.cosA), as = std::fabs(p.sinA);
    const float hx = 0.5f * (d.size.x * ac + d.size.y * as), hy = 0.5f * (d.size.x * as + d.size.y * ac);
    if (!WorldSpriteLayer::OnScreen({cx - hx, cy - hy, 2 * hx, 2 * hy}, view)) return;
    SpriteDraw& cmd = out.AddSprite(*d.sprite, d.position, d.size, d.rotation, d.tint);
    cmd = d;
}

}  // namespace engine
