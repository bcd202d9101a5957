#pragma once
// Effects that several scenes place the same way.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {
class ParticleEmitter;
struct Sprite;
}  // namespace engine

namespace scenes {

/// What varies between the bubble columns of a scene.
struct BubbleColumn {
    const char* name = "Bubbles";
    engine::Vector3 at;           ///< where the column rises from (world)
    engine::Vector2 area{1, 0.2f};  ///< the box bubbles start in
    float rate = 2;               ///< bubbles per second
    float sizeMin = 0.1f;
    float sizeMax = 0.2f;
    int sortingOrder = 0;
    uint64_t seed = 1;
    int maxParticles = 120;
    float speedMin = 0.6f;
    float speedMax = 1.3f;
    float alpha = 0.8f;
};

/// A new object at `column.at` whose emitter lets `sprite` bubbles rise, wobble and fade.
engine::ParticleEmitter& AddBubbleColumn(const engine::Sprite* sprite, const BubbleColumn& column);

}  // namespace scenes
