#pragma once
// Draws a sprite at its object's transform in world space. The quad is the sprite's pixel size
// over its pixels-per-unit, times the transform's world scale, turned by the world rotation
// about the sprite's pivot; a negative scale mirrors it. Renderers of active objects draw in
// the world layer of their sorting order (higher is on top; equal orders keep creation order).
//
//   auto& r = go->AddComponent<SpriteRenderer>();
//   r.LoadSprite("fish_clown");
//   r.SetSortingOrder(3);

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldSpriteLayer.h"

#include <string_view>

namespace engine {

struct Sprite;

class SpriteRenderer : public Component, public WorldSpriteLayer::Drawable {
public:
    SpriteRenderer() = default;
    /// A renderer showing `sprite` (may be null).
    explicit SpriteRenderer(const Sprite* sprite) : m_sprite(sprite) {}

    /// The sprite drawn; null draws nothing.
    const Sprite* sprite() const { return m_sprite; }
    void SetSprite(const Sprite* sprite) { m_sprite = sprite; }
    /// Sets the sprite NAME from the current render system's library (read on first use). On a
    /// missing or broken file the error is logged, the sprite becomes null and false is returned.
    bool LoadSprite(std::string_view name);
    /// Like LoadSprite for a sprite the program cannot do without: throws MissingAssetError
    /// naming the file (or the missing render system) instead.
    void RequireSprite(std::string_view name);

    /// Multiplies the sprite's pixels; alpha fades it. Tweens use this pair.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// Mirrors the image about the pivot, left to right / top to bottom.
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool value) { m_flipX = value; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool value) { m_flipY = value; }

    /// Higher draws later (on top); among canvases by their sorting order too.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    /// False hides the sprite without disabling the component.
    bool visible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }
    /// Draws the desaturated copy of the image.
    bool grey() const { return m_grey; }
    void SetGrey(bool value) { m_grey = value; }
    /// Additive blending adds the pixels to what is behind (glows, sparkle).
    BlendMode blendMode() const { return m_blend; }
    void SetBlendMode(BlendMode mode) { m_blend = mode; }

    /// The sprite's size in world units with the transform's scale (absolute values); zero without a sprite.
    Vector2 worldSize() const;
    /// The axis-aligned world box around the drawn quad; empty (at the position) without a sprite.
    Rect worldBounds() const;

    /// The quad this renderer draws for `view`; false when there is nothing to draw (no sprite,
    /// hidden, fully transparent, zero size). Culling is not applied.
    bool MakeDraw(const CameraView& view, SpriteDraw& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void DrawWorld(DrawList& out, const CameraView& view) override;

private:
    /// Rotation and signed scale of the world matrix, recomputed when the transform moves.
    struct Placement {
        float rotation = 0;  // degrees
        float cosA = 1, sinA = 0;
        float scaleX = 1, scaleY = 1;  // signed: negative mirrors
        float x = 0, y = 0;  // world position of the pivot
    };
    const Placement& CurrentPlacement() const;

    const Sprite* m_sprite = nullptr;
    Color m_color = Color::White();
    int m_sortingOrder = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_visible = true;
    bool m_grey = false;
    BlendMode m_blend = BlendMode::Alpha;

    mutable Placement m_placement;
    mutable unsigned m_placementVersion = 0;
    mutable bool m_placementValid = false;
};

}  // namespace engine
