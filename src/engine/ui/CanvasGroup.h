#pragma once
// Group settings for a UI subtree: an opacity that multiplies down to every graphic below it,
// whether the controls below take input, and whether the graphics below can be hit at all.
// A disabled CanvasGroup component has no effect.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    /// Opacity of the subtree, 0..1; multiplies with enclosing groups.
    float alpha() const { return m_alpha; }
    /// Clamped to 0..1; a non-number becomes 0.
    void SetAlpha(float alpha);
    /// False makes every button below non-interactable (they still catch the pointer).
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    /// False lets the pointer pass through every graphic below.
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }

    /// Product of the alphas of the enabled groups on `object` and its ancestors.
    static float AlphaFor(const GameObject& object);
    /// False when an enabled group on `object` or an ancestor is not interactable.
    static bool InteractableFor(const GameObject& object);
    /// False when an enabled group on `object` or an ancestor does not block raycasts.
    static bool BlocksRaycastsFor(const GameObject& object);

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace engine
