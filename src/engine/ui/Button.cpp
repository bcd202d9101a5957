/*
 * Keeps a button's pointer state and turns it into a look and a click. The down, up, enter and
 * exit handlers only set two flags, and currentState works out the state from them each time it is
 * asked. Nothing is pushed to the graphic when a flag changes: ApplyTransition and
 * pressFeedbackFactor read the state when the canvas draws, so a change shows at the next draw.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Button::SetInteractable(bool value) {
    m_interactable = value;
    if (!value) m_pointerDown = false;  // a press in progress cannot finish into a click
}

bool Button::IsInteractable() const {
    return m_interactable && IsAlive() && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

void Button::Click() {
    if (IsInteractable()) m_onClick.Invoke("click of " + gameObject().name());
}

void Button::SetTransition(Transition transition) {
    if (transition == m_transition) return;
    // Must come before m_transition changes, because ClearLook undoes the look of the mode still
    // stored there.
    ClearLook(targetGraphic());
    m_transition = transition;
}

Graphic* Button::targetGraphic() const {
    // Once a target has been set, even to null, the graphic on this object no longer serves as the
    // fallback.
    if (m_targetSet) return m_target.Live();
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    Graphic* old = targetGraphic();
    if (old != graphic) ClearLook(old);
    m_target = graphic;
    m_targetSet = true;
}

// NaN would pass through std::clamp unchanged, since every comparison with it is false, so it
// becomes 1 (no shrink) first.
void Button::SetPressScale(float factor) { m_pressScale = std::isnan(factor) ? 1.f : std::clamp(factor, 0.5f, 1.5f); }

Button::State Button::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Sliding off a held button shows it as normal and sliding back shows it as pressed again,
    // because leaving clears only m_pointerInside.
    if (m_pointerDown && m_pointerInside) return State::Pressed;
    return State::Normal;
}

float Button::pressFeedbackFactor() const { return currentState() == State::Pressed ? m_pressScale : 1.f; }

void Button::ApplyTransition() {
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    State state = currentState();
    switch (m_transition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            graphic->SetTransitionTint(state == State::Pressed    ? m_colors.pressed
                                       : state == State::Disabled ? m_colors.disabled
                                                                  : m_colors.normal);
            break;
        case Transition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(graphic))
                image->SetOverrideSprite(state == State::Pressed    ? m_sprites.pressed
                                         : state == State::Disabled ? m_sprites.disabled
                                                                    : nullptr);
            break;
    }
}

void Button::ClearLook(Graphic* graphic) {
    if (!graphic) return;
    if (m_transition == Transition::ColorTint) graphic->SetTransitionTint(Color::White());
    if (m_transition == Transition::SpriteSwap)
        if (auto* image = dynamic_cast<Image*>(graphic)) image->SetOverrideSprite(nullptr);
}

void Button::OnPointerDown(PointerEventData& data) {
    (void)data;
    if (IsInteractable()) m_pointerDown = true;
}

void Button::OnPointerUp(PointerEventData& data) {
    (void)data;
    m_pointerDown = false;
}

void Button::OnPointerClick(PointerEventData& data) {
    (void)data;
    Click();
}

void Button::OnPointerEnter(PointerEventData& data) {
    (void)data;
    m_pointerInside = true;
}

void Button::OnPointerExit(PointerEventData& data) {
    (void)data;
    m_pointerInside = false;
}

// The event system passes over disabled handlers, so the matching up and exit may not arrive.
// Flags left set would show the button as pressed when it is enabled again.
void Button::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
}

}  // namespace engine
