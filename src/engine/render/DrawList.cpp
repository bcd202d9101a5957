/*
 * Records a frame's commands in call order, with the text bytes gathered in one shared string.
 * Each Add method gets an entry from Push, fills the matching union member and returns it for
 * further settings, which must be made before another command can move the storage.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Sprite.h"

#include <cassert>

namespace engine {

void DrawList::Clear() {
    m_commands.clear();
    m_text.clear();
}

DrawCommand& DrawList::Push(DrawKind kind) {
    DrawCommand& cmd = m_commands.emplace_back();
    cmd.kind = kind;
    return cmd;
}

SpriteDraw& DrawList::AddSprite(const Sprite& sprite, Vector2 position, Vector2 size, float rotation, Color tint) {
    DrawCommand& cmd = Push(DrawKind::Sprite);
    // The constructor sets up only `clip`, so the member in use has to start from its own
    // defaults.
    cmd.sprite = SpriteDraw{};
    cmd.sprite.sprite = &sprite;
    cmd.sprite.position = position;
    cmd.sprite.size = size;
    cmd.sprite.rotation = rotation;
    cmd.sprite.pivot = sprite.pivot;
    cmd.sprite.tint = tint;
    return cmd.sprite;
}

ShapeDraw& DrawList::AddRect(Rect rect, Color color) {
    DrawCommand& cmd = Push(DrawKind::Shape);
    cmd.shape = ShapeDraw{};
    cmd.shape.rect = rect;
    cmd.shape.color = color;
    // Both ends match, so the fill is even until a caller changes one.
    cmd.shape.color2 = color;
    return cmd.shape;
}

ShapeDraw& DrawList::AddRoundedRect(Rect rect, float cornerRadius, Color color) {
    ShapeDraw& shape = AddRect(rect, color);
    shape.cornerRadius = cornerRadius;
    return shape;
}

ShapeDraw& DrawList::AddGradientRect(Rect rect, Color from, Color to, Gradient direction) {
    ShapeDraw& shape = AddRect(rect, from);
    shape.color2 = to;
    shape.gradient = direction;
    return shape;
}

LineDraw& DrawList::AddLine(Vector2 from, Vector2 to, float thickness, Color color) {
    DrawCommand& cmd = Push(DrawKind::Line);
    cmd.line = LineDraw{from, to, thickness, color};
    return cmd.line;
}

TextDraw& DrawList::AddText(std::string_view text, Rect box, const TextStyle& style, Color color) {
    DrawCommand& cmd = Push(DrawKind::Text);
    cmd.text = TextDraw{};
    // Taken before the append: after "Hi", the next text starts at 2. An offset stays good when
    // the string moves its storage.
    cmd.text.textOffset = static_cast<uint32_t>(m_text.size());
    cmd.text.textLength = static_cast<uint32_t>(text.size());
    m_text.append(text);
    cmd.text.box = box;
    cmd.text.style = style;
    cmd.text.color = color;
    return cmd.text;
}

void DrawList::PushClip(Rect rect) {
    DrawCommand& cmd = Push(DrawKind::PushClip);
    cmd.clip = rect;
}

void DrawList::PopClip() { Push(DrawKind::PopClip); }

}  // namespace engine
