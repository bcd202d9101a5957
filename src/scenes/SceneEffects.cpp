/*
 * Creates a named object with a particle emitter for rising bubbles, taking place, size, rate and
 * layer from the BubbleColumn and fixing the rest of the look here.
 */
#include "scenes/SceneEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEmitter.h"

namespace scenes {

engine::ParticleEmitter& AddBubbleColumn(const engine::Sprite* sprite, const BubbleColumn& column) {
    engine::GameObject* go = engine::GameObject::Create(column.name);
    go->transform().SetPosition(column.at);
    auto& e = go->AddComponent<engine::ParticleEmitter>();
    auto& s = e.settings();
    s.sprite = sprite;
    // Should exceed rate times the longest life: at the default rate of 2, at most about 18
    // bubbles live at once, well under 120.
    s.maxParticles = column.maxParticles;
    s.rateOverTime = column.rate;
    s.prewarm = 8;  // a scene opens with its bubbles already on their way up
    s.lifetimeMin = 5;
    s.lifetimeMax = 9;
    s.speedMin = column.speedMin;
    s.speedMax = column.speedMax;
    s.direction = 90;
    s.spread = 10;
    s.shapeSize = column.area;
    s.startSizeMin = column.sizeMin;
    s.startSizeMax = column.sizeMax;
    s.endSize = 1.3f;
    s.startColor = {1, 1, 1, column.alpha};
    // Zero alpha at the end lets bubbles fade out rather than pop.
    s.endColor = {1, 1, 1, 0};
    s.wobbleAmplitude = 0.12f;
    s.wobbleFrequency = 0.6f;
    e.SetSortingOrder(column.sortingOrder);
    e.SetSeed(column.seed);
    return e;
}

}  // namespace scenes
