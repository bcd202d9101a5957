#pragma once
// Colour and fade tweens for anything that shows a colour or an alpha: SpriteRenderer, Image
// and Text (`Color color() const; void SetColor(Color)`) and CanvasGroup
// (`float alpha() const; void SetAlpha(float)`). They are templates on that shape, so this
// header needs none of those classes; the target component is the tween's target.
//
//   Tweens::Fade(text, 0, 2).SetUpdate(true).OnComplete([&] { ... });
//   Tweens::Color(beamSprite, Color::White(), 1.5f);

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/ValueTween.h"

#include <concepts>
#include <memory>

namespace engine {

/// Something whose colour can be read and written.
template <class C>
concept ColorTarget = std::derived_from<C, Object> && requires(C& c, const C& cc, engine::Color color) {
    { cc.color() } -> std::convertible_to<engine::Color>;
    c.SetColor(color);
};

/// Something with an alpha of its own (a canvas group).
template <class C>
concept AlphaTarget = std::derived_from<C, Object> && requires(C& c, const C& cc, float a) {
    { cc.alpha() } -> std::convertible_to<float>;
    c.SetAlpha(a);
};

namespace detail {

template <class C>
struct ColorAccess {
    C* c = nullptr;
    engine::Color Get() const { return c->color(); }
    void Set(engine::Color v) const { c->SetColor(v); }
};

/// Only the alpha channel, so a colour tween of r, g, b can run beside it.
template <class C>
struct ColorAlphaAccess {
    C* c = nullptr;
    float Get() const { return c->color().a; }
    void Set(float a) const {
        engine::Color v = c->color();
        v.a = a;
        c->SetColor(v);
    }
};

template <class C>
struct AlphaAccess {
    C* c = nullptr;
    float Get() const { return c->alpha(); }
    void Set(float a) const { c->SetAlpha(a); }
};

}  // namespace detail

namespace Tweens {

/// The colour (alpha included) to `end`.
template <ColorTarget C>
Tween Color(C& target, engine::Color end, float duration) {
    using Access = engine::detail::ColorAccess<C>;
    return engine::detail::Launch(
        std::make_shared<engine::detail::ValueTween<engine::Color, Access>>(Access{&target}, end, duration), &target);
}

/// The alpha to `alpha` (0 transparent, 1 opaque): a canvas group's own alpha, otherwise the
/// alpha channel of the colour.
template <class C>
    requires ColorTarget<C> || AlphaTarget<C>
Tween Fade(C& target, float alpha, float duration) {
    if constexpr (AlphaTarget<C>) {
        using Access = engine::detail::AlphaAccess<C>;
        return engine::detail::Launch(
            std::make_shared<engine::detail::ValueTween<float, Access>>(Access{&target}, alpha, duration), &target);
    } else {
        using Access = engine::detail::ColorAlphaAccess<C>;
        return engine::detail::Launch(
            std::make_shared<engine::detail::ValueTween<float, Access>>(Access{&target}, alpha, duration), &target);
    }
}

}  // namespace Tweens
}  // namespace engine
