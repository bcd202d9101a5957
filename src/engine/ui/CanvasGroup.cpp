/*
 * Works out a group setting for an object by walking from it to the root, multiplying alphas or
 * stopping at the first group that says no.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {
// Calls `fn` for each enabled, live group from `object` up; stops when `fn` returns false.
template <class Fn>
void ForEachGroupUp(const GameObject& object, Fn fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* group = c->As<CanvasGroup>(); group && group->enabled() && group->IsAlive())
                if (!fn(*group)) return;
}
}  // namespace

// A NaN kept here would spread into every product that AlphaFor builds from it.
void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::isnan(alpha) ? 0.f : math::Clamp01(alpha); }

float CanvasGroup::AlphaFor(const GameObject& object) {
    float alpha = 1;
    // Always continues to the root: groups of 0.5 and 0.5 give 0.25, and no group at all gives 1.
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableFor(const GameObject& object) {
    bool result = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        // The result doubles as the signal to go on, so the walk ends at the first false and an
        // outer group cannot turn it back to true.
        result = g.interactable();
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& object) {
    bool result = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts();
        return result;
    });
    return result;
}

}  // namespace engine
