#pragma once
// A sprite (or, without one, a solid rectangle) stretched over the RectTransform. A filled image
// shows only `fillAmount` of itself, cut horizontally, vertically or as a pie (bars, cool-down
// dials); the grey effect draws the desaturated copy of the sprite (locked or spent buttons).

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    /// The sprite drawn; null draws a solid rectangle of the colour.
    const Sprite* sprite() const { return m_sprite; }
    void SetSprite(const Sprite* sprite) { m_sprite = sprite; }
    /// A sprite shown instead of sprite() while set (button sprite swaps); null: none.
    const Sprite* overrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(const Sprite* sprite) { m_overrideSprite = sprite; }
    /// What is drawn: the override sprite when set, else the sprite.
    const Sprite* activeSprite() const { return m_overrideSprite ? m_overrideSprite : m_sprite; }

    /// Simple draws the whole image; Filled cuts it by fillAmount.
    Type type() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    /// The edge the fill grows from (Left/Right for horizontal, Bottom/Top for vertical, any for radial).
    FillOrigin fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    /// Direction of a radial fill.
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool value) { m_fillClockwise = value; }
    /// The shown part, 0..1.
    float fillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1; a non-number becomes 0.
    void SetFillAmount(float amount);

    /// Draws the desaturated copy of the sprite.
    bool grey() const { return m_grey; }
    void SetGrey(bool value) { m_grey = value; }

    /// Sizes the rect to the active sprite's pixels (scaled by its pixels-per-unit against the
    /// default, so a sprite looks the same in the world and on the canvas). Nothing without a sprite.
    void SetNativeSize();

    void Draw(CanvasDrawContext& ctx) override;

private:
    const Sprite* m_sprite = nullptr;
    const Sprite* m_overrideSprite = nullptr;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    bool m_fillClockwise = true;
    float m_fillAmount = 1;
    bool m_grey = false;
};

}  // namespace engine
