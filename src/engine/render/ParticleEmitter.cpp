/*
 * Simulates a capped pool of particles and draws them as sprites or dots. Enabling only marks a
 * start as pending; the next Simulate turns it into Play, which may emit a burst and prewarm. Each
 * step ages and moves live particles first, then emits new ones from the rate. DrawWorld derives
 * colour, size and sway from age without changing the stored particles.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Takes the bounds in either order. Equal bounds draw no random number, so making a range
// non-empty shifts a seeded emitter's later values.
float RangeOf(Random& random, float a, float b) { return a == b ? a : random.Range(std::min(a, b), std::max(a, b)); }
}  // namespace

ParticleEmitter::ParticleEmitter() : m_random(Random::Shared().Next()) {
    m_particles.reserve(static_cast<size_t>(std::max(m_settings.maxParticles, 0)));
}

void ParticleEmitter::SetSettings(const Settings& settings) {
    m_settings = settings;
    const size_t cap = static_cast<size_t>(std::max(m_settings.maxParticles, 0));
    m_particles.reserve(cap);
    // Lowering the cap drops particles from the back, which are the most recently emitted.
    if (m_particles.size() > cap) m_particles.resize(cap);
}

void ParticleEmitter::SetSortingOrder(int order) {
    m_sortingOrder = order;
    ChangeOrder(order);
}

void ParticleEmitter::Play() {
    // Cleared before the prewarm loop, since Simulate would otherwise see the pending start and
    // call Play again.
    m_playPending = false;
    m_playing = true;
    m_emitTime = 0;
    m_emitCarry = 0;
    Emit(m_settings.burstOnPlay);
    if (m_settings.looping && m_settings.prewarm > 0) {
        // As if it had been running: whole 1/30 s steps, capped so a typo cannot stall a frame.
        constexpr float kStep = 1.f / 30.f;
        // A prewarm of 2 seconds runs 60 steps; the cap of 1800 steps equals 60 seconds.
        const int steps = std::min(static_cast<int>(m_settings.prewarm / kStep + 0.5f), 30 * 60);
        for (int i = 0; i < steps; ++i) Simulate(kStep);
    }
}

void ParticleEmitter::Stop(bool clear) {
    m_playPending = false;
    m_playing = false;
    if (clear) Clear();
}

void ParticleEmitter::Emit(int count) {
    const int cap = std::max(m_settings.maxParticles, 0);
    // Settings changed in place may have raised the cap: grow once, here, not per particle.
    if (m_particles.capacity() < static_cast<size_t>(cap)) m_particles.reserve(static_cast<size_t>(cap));
    // Negative when the cap was lowered in place below the live count; the loop then emits
    // nothing.
    const int room = cap - particleCount();
    for (int i = 0; i < std::min(count, room); ++i) Spawn();
}

void ParticleEmitter::Spawn() {
    const Settings& s = m_settings;
    Particle p;
    // Braced initialisers evaluate left to right, so x is drawn before y. Reordering any draw in
    // this method changes what a given seed produces.
    Vector2 offset{RangeOf(m_random, -0.5f, 0.5f) * s.shapeSize.x, RangeOf(m_random, -0.5f, 0.5f) * s.shapeSize.y};
    float angle = s.direction + (s.spread != 0 ? RangeOf(m_random, -0.5f, 0.5f) * s.spread : 0.f);
    float speed = RangeOf(m_random, s.speedMin, s.speedMax);
    Vector2 dir{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)};
    if (s.simulationSpace == Space::World) {
        // Born where the emitter is, in its axes: a turned emitter turns its box and its cone.
        const Transform& t = transform();
        Vector3 origin = t.position();
        float r = t.rotation() * kDeg2Rad;
        float c = std::cos(r), sn = std::sin(r);
        // Only position and rotation are applied, not the emitter's scale. At 90 degrees an offset
        // of (1, 0) becomes (0, 1).
        p.position = Vector2{origin.x, origin.y} + Vector2{offset.x * c - offset.y * sn, offset.x * sn + offset.y * c};
        dir = {dir.x * c - dir.y * sn, dir.x * sn + dir.y * c};
    } else {
        p.position = offset;
    }
    p.velocity = dir * speed;
    // The floor keeps the lifetime above zero, because DrawWorld divides age by it.
    p.lifetime = std::max(RangeOf(m_random, s.lifetimeMin, s.lifetimeMax), 1e-3f);
    p.size = RangeOf(m_random, s.startSizeMin, s.startSizeMax);
    p.rotation = RangeOf(m_random, s.startRotationMin, s.startRotationMax);
    p.rotationSpeed = RangeOf(m_random, s.rotationSpeedMin, s.rotationSpeedMax);
    p.wobblePhase = s.wobbleAmplitude != 0 ? RangeOf(m_random, 0.f, 2 * kPi) : 0.f;
    m_particles.push_back(p);
}

void ParticleEmitter::Simulate(float seconds) {
    // Handled before the time check, so even a zero-length step starts a pending emitter.
    if (m_playPending) {
        m_playPending = false;
        if (m_settings.playOnEnable) Play();
    }
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(seconds > 0)) return;
    const Settings& s = m_settings;
    // Age and move the living; the dead leave without disturbing the order of the rest, so
    // overlapping particles never swap places on screen.
    size_t alive = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += seconds;
        // Leaving at exactly the lifetime keeps age / lifetime below 1 for whatever is drawn.
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so a step already moves with the gravity it gained.
        p.velocity += s.gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.rotationSpeed * seconds;
        m_particles[alive++] = p;
    }
    m_particles.resize(alive);

    if (!m_playing) return;
    float emitting = seconds;
    if (!s.looping) {
        // Only the part of the step inside the duration emits: at 4.75 of 5 seconds, a 0.5 second
        // step emits for 0.25.
        emitting = std::min(seconds, std::max(s.duration - m_emitTime, 0.f));
        m_emitTime += seconds;
    }
    if (s.rateOverTime > 0 && emitting > 0) {
        // At 6 per second and 0.25 second steps, 1.5 is owed: one is emitted and 0.5 carried, so
        // the next step emits two. Particles refused by the cap are not owed later.
        m_emitCarry += s.rateOverTime * emitting;
        int count = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(count);
        Emit(count);
    }
    if (!s.looping && m_emitTime >= s.duration) m_playing = false;
}

void ParticleEmitter::OnEnable() {
    Register(m_sortingOrder);
    // Starting waits for the next Simulate, which leaves time to change the settings.
    m_playPending = true;
}

void ParticleEmitter::OnDisable() {
    Unregister();
    // A re-activated emitter starts clean, as a recycled effect should.
    m_playing = false;
    m_playPending = false;
    Clear();
}

void ParticleEmitter::Update() { Simulate(m_settings.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleEmitter::DrawWorld(DrawList& out, const CameraView& view) {
    if (m_particles.empty()) return;
    const Settings& s = m_settings;
    const float ppu = view.PixelsPerUnit();
    const bool local = s.simulationSpace == Space::Local;
    const Affine2D* m = nullptr;
    float spaceScale = 1, spaceRotation = 0;
    if (local) {
        m = &transform().localToWorld();
        // Scales of 4 and 1 give 2, so particles keep their shape under an uneven scale.
        spaceScale = std::sqrt(std::fabs(m->a * m->d - m->b * m->c));  // mean of the two axes' scales
        spaceRotation = std::atan2(m->b, m->a) * kRad2Deg;
    }
    // The sprite's shape: its longer side is the particle's size.
    float aspectW = 1, aspectH = 1;
    if (s.sprite && s.sprite->rect.width > 0 && s.sprite->rect.height > 0) {
        float longer = std::max(s.sprite->rect.width, s.sprite->rect.height);
        aspectW = s.sprite->rect.width / longer;
        aspectH = s.sprite->rect.height / longer;
    }
    const float wobbleOmega = 2 * kPi * s.wobbleFrequency;
    for (const Particle& p : m_particles) {
        const float u = p.age / p.lifetime;
        Color color = Color::Lerp(s.startColor, s.endColor, u);
        if (!(color.a > 0)) continue;
        Vector2 pos = p.position;
        // Sway is added to the drawn position only, before the local transform, so in Local space
        // it follows the emitter's x axis.
        if (s.wobbleAmplitude != 0) pos.x += s.wobbleAmplitude * std::sin(wobbleOmega * p.age + p.wobblePhase);
        if (local) pos = m->Apply(pos);
        // A 0.2 unit particle with endSize 0, halfway through life at 100 pixels per unit, is 10
        // pixels across.
        const float size = p.size * math::Lerp(1.f, s.endSize, u) * spaceScale * ppu;
        if (!(size > 0)) continue;
        const Vector2 at = view.WorldToDesign(pos);
        // A circle around the quad bounds it whatever its turn.
        const float reach = 0.71f * size;
        if (!WorldSpriteLayer::OnScreen({at.x - reach, at.y - reach, 2 * reach, 2 * reach}, view)) continue;
        if (s.sprite) {
            SpriteDraw& d = out.AddSprite(*s.sprite, at, {size * aspectW, size * aspectH}, p.rotation + spaceRotation, color);
            d.pivot = {0.5f, 0.5f};
            d.blend = s.blend;
        } else {
            // A corner radius of half the side makes the square a circle, so rotation has nothing
            // to turn.
            out.AddRoundedRect({at.x - size / 2, at.y - size / 2, size, size}, size / 2, color);
        }
    }
}

}  // namespace engine
