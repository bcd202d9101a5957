/*
 * Holds a label's string, style and effects, and turns them into one text command when drawn.
 * Setters only store values, so a change shows at the next Draw. The style goes out unscaled
 * beside a separate scale, while outline and shadow sizes are multiplied by that scale here.
 */
#include "engine/ui/Text.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasDrawContext.h"

#include <cmath>

namespace engine {

void Text::SetFontSize(float size) {
    // Written as a negation so that a NaN, which fails every comparison, is refused too.
    if (!(size >= 1)) {
        Log::Warning("text '{}': refused font size {}", gameObject().name(), size);
        return;
    }
    m_style.fontSize = size;
}

void Text::SetAlignment(TextAnchor alignment) {
    m_alignment = alignment;
    int index = static_cast<int>(alignment);
    static constexpr TextAlign kAlign[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    static constexpr TextVAlign kVAlign[] = {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom};
    // Relies on TextAnchor running row by row, three to a row: LowerCenter is 7, giving column 1
    // (Center) and row 2 (Bottom).
    m_style.align = kAlign[index % 3];
    m_style.valign = kVAlign[index / 3];
}

void Text::SetOutline(float width, Color color) {
    m_outlineWidth = std::isnan(width) ? 0.f : std::max(0.f, width);
    m_outlineColor = color;
}

void Text::SetShadow(Vector2 offset, Color color) {
    m_shadowOffset = offset;
    m_shadowColor = color;
}

void Text::Draw(CanvasDrawContext& ctx) {
    if (m_text.empty()) return;
    Placement at;
    if (!Place(ctx, at)) return;
    Color color = DrawColor(ctx);
    if (color.a <= 0) return;
    // The layout box is axis-aligned: a turned label is set upright about its own centre.
    Vector2 center = at.bounds.center();
    // Takes the unrotated size because bounds change with rotation: a 200 by 40 label turned 90
    // degrees keeps its 200 by 40 box.
    Rect box{center.x - at.size.x / 2, center.y - at.size.y / 2, at.size.x, at.size.y};
    TextDraw& draw = ctx.out.AddText(m_text, box, m_style, color);
    draw.scale = at.unitScale;
    // Effects fade with the text itself.
    float fade = color.a;
    if (m_outlineWidth > 0) {
        draw.outlineWidth = m_outlineWidth * at.unitScale;
        draw.outlineColor = m_outlineColor;
        draw.outlineColor.a *= fade;
    }
    if (m_shadowOffset.x != 0 || m_shadowOffset.y != 0) {
        draw.shadowOffset = Vector2{m_shadowOffset.x, -m_shadowOffset.y} * at.unitScale;  // screen y grows down
        draw.shadowColor = m_shadowColor;
        draw.shadowColor.a *= fade;
    }
}

}  // namespace engine
