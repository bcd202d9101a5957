#pragma once
// A UTF-8 label laid out in its RectTransform: font size in canvas pixels, one of nine alignments,
// bold, wrapping, and an outline and a drop shadow for the arcade look. The markup
// "<sprite index=0>" is passed through; the text layout draws the coin icon in its place.

#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

/// Where the text sits in its box.
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    /// Em size in canvas pixels.
    float fontSize() const { return m_style.fontSize; }
    /// Sizes below 1 (or not a number) are logged and refused.
    void SetFontSize(float size);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    bool bold() const { return m_style.bold; }
    void SetBold(bool value) { m_style.bold = value; }
    /// Breaks lines to the rect's width (true) or lets them run past it.
    bool wrap() const { return m_style.wrap; }
    void SetWrap(bool value) { m_style.wrap = value; }
    /// Multiple of the font's line height.
    float lineSpacing() const { return m_style.lineSpacing; }
    void SetLineSpacing(float spacing) { m_style.lineSpacing = spacing; }

    /// An outline `width` canvas pixels wide around the glyphs; width 0 turns it off.
    void SetOutline(float width, Color color = Color::Black());
    float outlineWidth() const { return m_outlineWidth; }
    Color outlineColor() const { return m_outlineColor; }
    /// A copy of the text behind it, offset by `offset` canvas pixels (y up; (2,-2) is down-right).
    /// Offset (0,0) turns it off.
    void SetShadow(Vector2 offset, Color color = Color{0, 0, 0, 0.5f});
    Vector2 shadowOffset() const { return m_shadowOffset; }
    Color shadowColor() const { return m_shadowColor; }

    /// The style handed to the text layout.
    const TextStyle& style() const { return m_style; }

    void Draw(CanvasDrawContext& ctx) override;

private:
    std::string m_text;
    TextStyle m_style;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_outlineWidth = 0;
    Color m_outlineColor = Color::Black();
    Vector2 m_shadowOffset{};
    Color m_shadowColor{0, 0, 0, 0.5f};
};

}  // namespace engine
