/*
 * Turns an image's state into at most one draw command per Draw: a sprite quad, or a bare
 * rectangle when no sprite is active. Draw adds nothing when the rect has no area, the tint is
 * fully transparent or a fill is empty. Sprites are not cut here; their fill settings travel with
 * the command.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/ui/CanvasDrawContext.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.f : math::Clamp01(amount); }

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    if (!s) return;
    // A sprite at twice the default density gets half its pixel size; zero or negative densities
    // fall back to one to one.
    float toCanvas = s->pixelsPerUnit > 0 ? Sprite::kDefaultPixelsPerUnit / s->pixelsPerUnit : 1.f;
    rectTransform().SetSize(s->PixelSize() * toCanvas);
}

void Image::Draw(CanvasDrawContext& ctx) {
    Placement at;
    if (!Place(ctx, at)) return;
    Color tint = DrawColor(ctx);
    if (tint.a <= 0) return;
    bool filled = m_type == Type::Filled && m_fillMethod != FillMethod::None;
    if (filled && m_fillAmount <= 0) return;

    const Sprite* s = activeSprite();
    if (!s) {
        // A plain rectangle: bars without art are cut along their box (a pie needs a sprite).
        Rect box = at.bounds;
        if (filled && m_fillAmount < 1) {
            if (m_fillMethod == FillMethod::Horizontal) {
                float w = box.width * m_fillAmount;
                // Keeps the right edge fixed: x 100, width 200, filled 0.25 becomes x 250, width
                // 50.
                if (m_fillOrigin == FillOrigin::Right) box.x += box.width - w;
                box.width = w;
            } else if (m_fillMethod == FillMethod::Vertical) {
                float h = box.height * m_fillAmount;
                // Any origin but Top, including the default Left, keeps the bottom edge.
                if (m_fillOrigin != FillOrigin::Top) box.y += box.height - h;  // screen y grows down
                box.height = h;
            }
        }
        ctx.out.AddRect(box, tint);
        return;
    }

    SpriteDraw& draw = ctx.out.AddSprite(*s, at.position, at.size, at.rotation, tint);
    draw.pivot = at.pivot;
    draw.flipY = at.flipY;
    draw.grey = m_grey;
    if (filled) {
        draw.fill = m_fillMethod;
        draw.fillOrigin = m_fillOrigin;
        draw.fillClockwise = m_fillClockwise;
        draw.fillAmount = m_fillAmount;
    }
}

}  // namespace engine
