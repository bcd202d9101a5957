#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasDrawContext.h"
#include "engine/ui/RectTransform.h"

#include <cassert>
#include <cmath>

namespace engine {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    assert(rt && "a UI graphic needs an object made with GameObject::CreateWith<RectTransform>");
    return *rt;
}

void Graphic::Awake() {
    // Checked without binding a reference: a null one is undefined even when never used.
    assert(RectTransform::Of(gameObject()) && "a UI graphic needs an object made with GameObject::CreateWith<RectTransform>");
}

bool Graphic::Raycast(Vector2 world) const {
    if (!m_raycastTarget || !isActiveAndEnabled() || !IsAlive()) return false;
    const RectTransform* rt = RectTransform::Of(gameObject());
    return rt && rt->ContainsWorldPoint(world);
}

Color Graphic::DrawColor(const CanvasDrawContext& ctx) const {
    Color c = m_color * m_transitionTint;
    c.a *= ctx.alpha;
    return c;
}

bool Graphic::Place(const CanvasDrawContext& ctx, Placement& out) const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return false;
    Rect r = rt->rect();
    if (!(r.width > 0) || !(r.height > 0)) return false;
    const Affine2D& m = rt->localToWorld();
    float scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    if (scaleX < 1e-9f || scaleY < 1e-9f) return false;

    float toDesign = ctx.view.PixelsPerUnit() * ctx.Magnification();
    out.position = ctx.ToDesign(rt->position());
    out.size = {r.width * scaleX * toDesign, r.height * scaleY * toDesign};
    out.rotation = std::atan2(m.b, m.a) * kRad2Deg;
    // The local y axis turned the other way round from x: the rect is mirrored, and its top edge
    // (where the quad's pivot is measured from) is the local bottom.
    out.flipY = m.a * m.d - m.b * m.c < 0;
    Vector2 p = rt->pivot();
    out.pivot = {p.x, out.flipY ? p.y : 1 - p.y};
    out.unitScale = scaleY * toDesign;

    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& corner : rt->GetWorldCorners()) {
        Vector2 d = ctx.ToDesign(corner);
        minX = std::min(minX, d.x);
        minY = std::min(minY, d.y);
        maxX = std::max(maxX, d.x);
        maxY = std::max(maxY, d.y);
    }
    out.bounds = {minX, minY, maxX - minX, maxY - minY};
    return true;
}

}  // namespace engine
