#pragma once
// A small CPU particle system: sparkle, coin bursts, rising bubbles. Particles start in a box
// around the emitter, fly off inside a cone of directions, fall with gravity, grow or shrink
// and shade from a start to an end colour (an alpha of 0 at the end fades them out) over their
// life. Storage is a pool of `maxParticles` made once; emitting never allocates. The random
// source is the emitter's own, so a seeded emitter gives the same particles on every run.
//
//   auto& bubbles = go->AddComponent<ParticleEmitter>();
//   auto& s = bubbles.settings();
//   s.sprite = &sprites.Require("bubble");
//   s.rateOverTime = 6; s.direction = 90; s.speedMin = 0.6f; s.speedMax = 1.2f;
//   s.endColor = {1, 1, 1, 0};
//
// Emitters draw in the world layer of their sorting order, like sprite renderers.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldSpriteLayer.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Sprite;

class ParticleEmitter : public Component, public WorldSpriteLayer::Drawable {
public:
    enum class Space {
        World,  ///< particles stay where they were born when the emitter moves
        Local,  ///< particles move, turn and scale with the emitter
    };

    /// How particles are made and how they live. The defaults make a valid, gentle emitter.
    struct Settings {
        const Sprite* sprite = nullptr;     ///< null: a round dot of the colour
        int maxParticles = 64;              ///< alive at once; more are not emitted
        bool playOnEnable = true;           ///< start playing at the first update after becoming active
        bool looping = true;                ///< false: emission stops after `duration` seconds
        float duration = 5;                 ///< seconds of emission of an emitter that does not loop
        float rateOverTime = 10;            ///< particles per second while emitting
        int burstOnPlay = 0;                ///< particles emitted at once when playing starts
        float prewarm = 0;                  ///< seconds run at once when a looping emitter starts (no empty first frame)
        float lifetimeMin = 1, lifetimeMax = 1;          ///< seconds
        float speedMin = 1, speedMax = 1;                ///< world units per second
        float direction = 90;               ///< degrees counter-clockwise from +x (90: up)
        float spread = 0;                   ///< full width of the cone of directions, degrees (360: all round)
        Vector2 shapeSize{0, 0};            ///< births fill this box (world units) centred on the emitter
        Vector2 gravity{0, 0};              ///< world units per second squared (Local: in the emitter's axes)
        float startSizeMin = 0.2f, startSizeMax = 0.2f;  ///< world units across the sprite's longer side
        float endSize = 1;                  ///< size at the end of life, times the start size
        Color startColor = Color::White();
        Color endColor = Color::White();    ///< alpha 0 fades the particles out
        float startRotationMin = 0, startRotationMax = 0;  ///< degrees
        float rotationSpeedMin = 0, rotationSpeedMax = 0;  ///< degrees per second
        float wobbleAmplitude = 0;          ///< sideways sway in world units (bubbles)
        float wobbleFrequency = 1;          ///< sways per second
        Space simulationSpace = Space::World;
        bool unscaledTime = false;          ///< true keeps simulating while the game is paused
        BlendMode blend = BlendMode::Alpha;
    };

    /// Seeded from the shared random source; SetSeed makes it reproducible on its own.
    ParticleEmitter();

    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    void SetSettings(const Settings& settings);

    /// Restarts the emitter's random source.
    void SetSeed(uint64_t seed) { m_random.Seed(seed); }

    /// Starts (or restarts) emitting: the burst, then the rate for the duration.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear() { m_particles.clear(); }
    /// Emits `count` particles now, as many as fit under maxParticles.
    void Emit(int count);
    /// Advances the simulation by `seconds` (what Update does with the frame time).
    void Simulate(float seconds);

    /// Emitting now (playing and, when not looping, within the duration), or about to start
    /// because it was enabled with playOnEnable.
    bool isEmitting() const { return m_playing || (m_playPending && m_settings.playOnEnable); }
    /// Emitting or still showing particles.
    bool isRunning() const { return isEmitting() || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    /// A live particle's state, for tests and tools. Position in the simulation space.
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        float rotation = 0;
        float rotationSpeed = 0;
        float wobblePhase = 0;
    };
    const std::vector<Particle>& particles() const { return m_particles; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void DrawWorld(DrawList& out, const CameraView& view) override;

private:
    void Spawn();

    Settings m_settings;
    std::vector<Particle> m_particles;
    Random m_random;
    int m_sortingOrder = 0;
    bool m_playing = false;
    // Enabled since the last update: playOnEnable is read then, so an emitter configured right
    // after AddComponent bursts with its own settings rather than the defaults.
    bool m_playPending = false;
    float m_emitTime = 0;
    float m_emitCarry = 0;  // fraction of a particle owed by the rate
};

}  // namespace engine
