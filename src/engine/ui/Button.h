#pragma once
// A pressable control. A press and a release over the same button click it, when it is
// interactable (its own flag, and every enclosing CanvasGroup). While held it shows its pressed
// look: a colour tint or a sprite swap on its target graphic, and by default a small shrink of
// its whole subtree that is applied to drawing only (layout, tweens and hit tests never see it).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
struct Sprite;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Pressed, Disabled };
    /// Tints multiplied onto the target graphic's colour in each state.
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
    /// Sprites shown on the target image in each state; null keeps the image's own sprite
    /// (which is the normal look).
    struct SpriteState {
        const Sprite* pressed = nullptr;
        const Sprite* disabled = nullptr;
    };
    static constexpr float kDefaultPressScale = 0.95f;

    /// The click listeners.
    UiEvent& onClick() { return m_onClick; }

    /// The button's own interactable flag.
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    /// True when the flag is set, the button is active and enabled, and no enclosing
    /// CanvasGroup is non-interactable.
    bool IsInteractable() const;
    /// Clicks as a release over the button would: the listeners run when interactable.
    void Click();

    Transition transition() const { return m_transition; }
    void SetTransition(Transition transition);
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors) { m_colors = colors; }
    const SpriteState& spriteState() const { return m_sprites; }
    void SetSpriteState(const SpriteState& sprites) { m_sprites = sprites; }
    /// The graphic the transition acts on: the one set, else the first graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    /// The drawn size factor while pressed; 1 turns the feedback off. Clamped to 0.5..1.5.
    float pressScale() const { return m_pressScale; }
    void SetPressScale(float factor);

    /// Disabled, pressed (held down with the pointer over it) or normal.
    State currentState() const;
    /// The factor the canvas shrinks this subtree by when drawing now (1: none).
    float pressFeedbackFactor() const;
    /// Puts the current state's look on the target graphic (the canvas calls it before drawing).
    void ApplyTransition();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnDisable() override;

private:
    void ClearLook(Graphic* graphic);

    UiEvent m_onClick;
    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    SpriteState m_sprites;
    Ref<Graphic> m_target;
    bool m_targetSet = false;
    float m_pressScale = kDefaultPressScale;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
};

}  // namespace engine
