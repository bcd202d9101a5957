#pragma once
// What one frame draws, in order (painter's algorithm: later commands cover earlier ones).
// Everything is in design pixels: 1920 x 1080, origin top-left, y down. Rotations are degrees,
// counter-clockwise as seen on screen. The list keeps its storage between frames: Clear() and
// refill it every frame without allocating once it has grown to the frame's size.

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite;

enum class DrawKind : uint8_t { Sprite, Shape, Line, Text, PushClip, PopClip };

/// How a sprite is cut by its fill amount (for bars and cool-down dials).
enum class FillMethod : uint8_t {
    None,        ///< the whole sprite
    Horizontal,  ///< a strip from the origin edge: FillOrigin::Left or Right
    Vertical,    ///< a strip from the origin edge: FillOrigin::Bottom or Top
    Radial360,   ///< a pie about the centre starting at the origin edge's middle
};

/// The edge a fill grows from.
enum class FillOrigin : uint8_t { Bottom, Right, Top, Left };

enum class BlendMode : uint8_t { Alpha, Additive };

/// A textured quad. `position` is where the pivot lands; the quad turns about it.
struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Vector2 position;                 ///< design pixels
    Vector2 size;                     ///< design pixels (negative is not allowed; use flips)
    float rotation = 0;               ///< degrees, counter-clockwise on screen
    Vector2 pivot{0.5f, 0.5f};        ///< 0..1 across the quad, (0,0) top-left
    Color tint = Color::White();      ///< multiplies the pixels; alpha fades
    bool flipX = false;
    bool flipY = false;
    bool grey = false;                ///< draw the desaturated copy of the image
    bool hasSource = false;           ///< `source` replaces the sprite's own region
    Rect source;                      ///< image pixels, used when hasSource
    FillMethod fill = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;  ///< Horizontal: Left/Right; Vertical: Bottom/Top (others mean Left/Bottom); Radial360: any
    bool fillClockwise = true;        ///< direction of a radial fill
    float fillAmount = 1;             ///< 0..1, clamped when drawn
    BlendMode blend = BlendMode::Alpha;
};

enum class Gradient : uint8_t { None, Vertical, Horizontal };

/// A solid, gradient and/or rounded rectangle (UI panels, dimming layers, bars).
struct ShapeDraw {
    Rect rect;                        ///< design pixels
    Color color = Color::White();     ///< the colour, or the top/left end of a gradient
    Color color2 = Color::White();    ///< the bottom/right end of a gradient
    Gradient gradient = Gradient::None;
    float cornerRadius = 0;           ///< design pixels; clamped to half the shorter side
};

/// A straight segment of a given thickness.
struct LineDraw {
    Vector2 from;
    Vector2 to;
    float thickness = 2;              ///< design pixels
    Color color = Color::White();
};

/// A run of UTF-8 text laid out in a box. The bytes live in the list's text arena.
struct TextDraw {
    uint32_t textOffset = 0;          ///< into the list's arena (see DrawList::TextOf)
    uint32_t textLength = 0;
    Rect box;                         ///< design pixels, as drawn on screen
    float scale = 1;                  ///< the layout is made in box/scale and drawn magnified by scale
    TextStyle style;
    Color color = Color::White();
    float outlineWidth = 0;           ///< design pixels; 0 is none
    Color outlineColor = Color::Black();
    Vector2 shadowOffset;             ///< design pixels; (0,0) is none
    Color shadowColor{0, 0, 0, 0.5f};
};

/// One entry of the list: `kind` says which member of the union is in use.
struct DrawCommand {
    DrawKind kind;
    union {
        SpriteDraw sprite;
        ShapeDraw shape;
        LineDraw line;
        TextDraw text;
        Rect clip;                    ///< PushClip only
    };
    DrawCommand() : kind(DrawKind::PopClip), clip() {}
};

class DrawList {
public:
    /// Forgets the commands but keeps their storage.
    void Clear();

    /// A sprite quad with the sprite's own pivot. The reference stays valid until the next Add.
    SpriteDraw& AddSprite(const Sprite& sprite, Vector2 position, Vector2 size, float rotation = 0,
                          Color tint = Color::White());
    /// A filled rectangle.
    ShapeDraw& AddRect(Rect rect, Color color);
    /// A filled rectangle with rounded corners.
    ShapeDraw& AddRoundedRect(Rect rect, float cornerRadius, Color color);
    /// A rectangle shaded from `from` (top or left) to `to` (bottom or right).
    ShapeDraw& AddGradientRect(Rect rect, Color from, Color to, Gradient direction = Gradient::Vertical);
    /// A segment `thickness` design pixels wide.
    LineDraw& AddLine(Vector2 from, Vector2 to, float thickness, Color color);
    /// UTF-8 text laid out in `box`; "<sprite index=0>" draws the coin icon inline.
    TextDraw& AddText(std::string_view text, Rect box, const TextStyle& style, Color color);
    /// Clips later commands to `rect` (intersected with the clip already in force).
    void PushClip(Rect rect);
    /// Ends the innermost PushClip. An unmatched pop is ignored by the backend.
    void PopClip();

    /// The commands in drawing order.
    const std::vector<DrawCommand>& Commands() const { return m_commands; }
    /// Number of commands.
    size_t Size() const { return m_commands.size(); }
    /// True when nothing is to be drawn.
    bool Empty() const { return m_commands.empty(); }
    /// The text bytes of a text command of this list.
    std::string_view TextOf(const TextDraw& text) const {
        return std::string_view(m_text).substr(text.textOffset, text.textLength);
    }

private:
    DrawCommand& Push(DrawKind kind);

    std::vector<DrawCommand> m_commands;
    std::string m_text;
};

}  // namespace engine
