#pragma once
// Base of every visible UI element: a colour with alpha, and whether it catches the pointer.
// A graphic lives on an object with a RectTransform and is drawn by the canvas above it, in
// hierarchy order; the colour a button transition adds is kept apart from `color()`, so fades
// and tints never fight.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
struct CanvasDrawContext;

class Graphic : public Component {
public:
    /// The colour set by the game (tweens fade it through SetColor).
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// False lets the pointer pass through this graphic.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    /// The object's RectTransform; asserts that the object has one.
    RectTransform& rectTransform() const;

    /// The multiplier a button transition puts on top of color() when drawing (white: none).
    Color transitionTint() const { return m_transitionTint; }
    void SetTransitionTint(Color tint) { m_transitionTint = tint; }

    /// True when the pointer at `world` hits this graphic: a raycast target, active and enabled,
    /// and the point inside its rect.
    virtual bool Raycast(Vector2 world) const;
    /// Appends this graphic's draw commands; the canvas calls it in draw order.
    virtual void Draw(CanvasDrawContext& ctx) = 0;

    /// Checks the object was made with a RectTransform (a programmer error otherwise).
    void Awake() override;

protected:
    /// Where the rect lands on screen.
    struct Placement {
        Vector2 position;      ///< design pixels of the pivot
        Vector2 size;          ///< design pixels, after scale and press feedback
        float rotation = 0;    ///< degrees, counter-clockwise on screen
        Vector2 pivot;         ///< 0..1 across the quad, (0,0) top-left
        bool flipY = false;    ///< the transform mirrors the rect
        Rect bounds;           ///< axis-aligned design-pixel box around the four corners
        float unitScale = 1;   ///< design pixels per local unit along y (text layout scale)
    };
    /// The rect's placement for this draw; false when there is nothing to draw (no area).
    bool Place(const CanvasDrawContext& ctx, Placement& out) const;
    /// color() times the transition tint times the group alpha.
    Color DrawColor(const CanvasDrawContext& ctx) const;

private:
    Color m_color = Color::White();
    Color m_transitionTint = Color::White();
    bool m_raycastTarget = true;
};

}  // namespace engine
