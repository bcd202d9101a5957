// The particle emitter: how many particles it makes and keeps, how long they live, where they
// go, that a seed reproduces them, and how they reach the frame.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// A power of two, so step times add up without rounding: 16 steps are exactly 0.25 s and 32 are
// 0.5 s.
constexpr double kStep = 1.0 / 64.0;

// Fixture for emitters in a real engine. Tests change settings in place through settings(), make
// particles with Emit or Play, advance them with Steps, and read them from particles() or a built
// frame.
class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitterTest() { render.MakeCurrent(); }

    /// An emitter that does nothing until told: no rate, no burst, long lives.
    ParticleEmitter& MakeEmitter(Vector3 at = {}) {
        GameObject* go = GameObject::Create("emitter");
        go->transform().SetPosition(at);
        ParticleEmitter::Settings s;
        s.rateOverTime = 0;
        s.lifetimeMin = s.lifetimeMax = 10;
        s.playOnEnable = false;
        auto& e = go->AddComponent<ParticleEmitter>();
        e.SetSettings(s);
        // A fixed seed gives the same random lives and directions on each run, so counts that
        // depend on them stay steady.
        e.SetSeed(7);
        return e;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }

    RenderSystem render{REEFSHOT_BUILD_DIR "/assets"};
    Engine engine;
};

TEST_F(ParticleEmitterTest, BurstOnPlayAndEmitRespectTheCap) {
    ParticleEmitter& e = MakeEmitter();
    e.settings().burstOnPlay = 12;
    e.settings().maxParticles = 20;
    e.Play();
    EXPECT_EQ(e.particleCount(), 12);
    e.Emit(5);
    EXPECT_EQ(e.particleCount(), 17);
    e.Emit(50);
    EXPECT_EQ(e.particleCount(), 20);
    // Ten steps at this rate would add about 15 more, and none dies within its 10 s life, so it is
    // the cap that holds the count at 20.
    e.settings().rateOverTime = 100;
    Steps(10);
    EXPECT_EQ(e.particleCount(), 20);
}

TEST_F(ParticleEmitterTest, RateEmitsOverTimeAndAFiniteDurationStops) {
    ParticleEmitter& e = MakeEmitter();
    e.settings().rateOverTime = 32;  // one every other step
    e.settings().looping = false;
    e.settings().duration = 0.5f;
    e.Play();
    // 16 steps are 0.25 s, and 0.25 * 32 = 8 particles. The next 16 steps reach the 0.5 s duration
    // at 16 particles, where emission ends.
    Steps(16);
    EXPECT_EQ(e.particleCount(), 8);
    Steps(16);
    EXPECT_EQ(e.particleCount(), 16);
    EXPECT_FALSE(e.isEmitting());
    Steps(32);
    EXPECT_EQ(e.particleCount(), 16);
    // Not emitting, but still running: the 16 particles have most of their 10 s left.
    EXPECT_TRUE(e.isRunning());
}

TEST_F(ParticleEmitterTest, PrewarmStartsAsIfItHadBeenRunning) {
    ParticleEmitter& e = MakeEmitter();
    e.settings().rateOverTime = 10;
    e.settings().lifetimeMin = e.settings().lifetimeMax = 1.5f;
    e.settings().speedMin = e.settings().speedMax = 1;
    e.settings().prewarm = 4;
    // Play simulates the 4 s of prewarm at once, so no step is needed before the particles are
    // read. That is longer than a 1.5 s life, so the earliest ones have already died.
    e.Play();
    // A steady state: about rate x lifetime alive, the oldest already 1.5 units up.
    EXPECT_NEAR(e.particleCount(), 15, 1);
    float highest = 0;
    for (const auto& p : e.particles()) highest = std::max(highest, p.position.y);
    EXPECT_GT(highest, 1.3f);
}

TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleEmitter& e = MakeEmitter();
    e.settings().lifetimeMin = 0.25f;
    e.settings().lifetimeMax = 0.5f;
    e.Emit(30);
    Steps(15);  // under the shortest life
    EXPECT_EQ(e.particleCount(), 30);
    for (const auto& p : e.particles()) {
        EXPECT_GE(p.lifetime, 0.25f);
        EXPECT_LE(p.lifetime, 0.5f);
    }
    // 25 steps are 0.39 s, between the shortest and longest life, so some of the 30 are gone and
    // some remain. The 8 after that make 0.52 s.
    Steps(10);
    EXPECT_GT(e.particleCount(), 0);
    EXPECT_LT(e.particleCount(), 30);
    Steps(8);  // past the longest
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isRunning());
}

TEST_F(ParticleEmitterTest, SameSeedSameParticlesOtherSeedOthers) {
    auto configure = [](ParticleEmitter& e, uint64_t seed) {
        auto& s = e.settings();
        s.speedMin = 0.5f;
        s.speedMax = 2;
        s.spread = 90;
        s.shapeSize = {4, 1};
        s.lifetimeMin = 1;
        s.lifetimeMax = 3;
        s.startSizeMin = 0.1f;
        s.startSizeMax = 0.4f;
        s.rateOverTime = 20;
        // Seeded before playing, so that emission draws from the given seed and not from the one
        // MakeEmitter set.
        e.SetSeed(seed);
        e.Play();
    };
    ParticleEmitter& a = MakeEmitter();
    ParticleEmitter& b = MakeEmitter();
    ParticleEmitter& c = MakeEmitter();
    configure(a, 42);
    configure(b, 42);
    configure(c, 43);
    Steps(90);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0);
    bool differs = false;
    for (size_t i = 0; i < a.particles().size(); ++i) {
        const auto& p = a.particles()[i];
        const auto& q = b.particles()[i];
        EXPECT_EQ(p.position, q.position);
        EXPECT_EQ(p.velocity, q.velocity);
        EXPECT_EQ(p.lifetime, q.lifetime);
        EXPECT_EQ(p.size, q.size);
        // Lives are random too, so c may hold fewer particles than a.
        if (i < c.particles().size() && !(c.particles()[i].position == p.position)) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleEmitterTest, DirectionsStayInTheConeAndGravityPulls) {
    ParticleEmitter& e = MakeEmitter({2, -1, 0});
    auto& s = e.settings();
    s.direction = 90;
    s.spread = 60;  // 60 .. 120 degrees
    s.speedMin = 1;
    s.speedMax = 2;
    e.Emit(40);
    for (const auto& p : e.particles()) {
        EXPECT_EQ(p.position, (Vector2{2, -1}));
        float angle = std::atan2(p.velocity.y, p.velocity.x) * kRad2Deg;
        EXPECT_GE(angle, 60 - 1e-3f);
        EXPECT_LE(angle, 120 + 1e-3f);
        EXPECT_GE(p.velocity.Length(), 1 - 1e-4f);
        EXPECT_LE(p.velocity.Length(), 2 + 1e-4f);
    }
    e.Clear();
    s.spread = 0;
    s.speedMin = s.speedMax = 0;
    // Without starting speed gravity alone moves the particle: after 0.5 s its velocity is -8 *
    // 0.5 = -4. Summed over 32 steps the fall is 0.97 or 1.03 units, depending on whether position
    // or velocity is advanced first, and the 0.9 bound admits both.
    s.gravity = {0, -8};
    e.Emit(1);
    Steps(32);
    EXPECT_LT(e.particles()[0].position.y, -1 - 0.9f);  // about -1 - 8 * 0.5^2 / 2
    EXPECT_NEAR(e.particles()[0].velocity.y, -4, 1e-4f);
}

TEST_F(ParticleEmitterTest, TurnedEmitterTurnsItsCone) {
    ParticleEmitter& e = MakeEmitter();
    // The transform's 90 degrees add to direction 0, so the particle goes straight up. The length
    // of 1 comes from the default speed.
    e.transform().SetLocalRotation(90);
    e.settings().direction = 0;
    e.Emit(1);
    Vector2 v = e.particles()[0].velocity;
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 1, 1e-5f);
}

TEST_F(ParticleEmitterTest, PausedGameHoldsParticlesUnlessUnscaled) {
    ParticleEmitter& scaled = MakeEmitter();
    ParticleEmitter& unscaled = MakeEmitter();
    unscaled.settings().unscaledTime = true;
    for (ParticleEmitter* e : {&scaled, &unscaled}) {
        e->settings().lifetimeMin = e->settings().lifetimeMax = 0.25f;
        e->Emit(5);
    }
    Time::SetTimeScale(0);
    Steps(32);
    EXPECT_EQ(scaled.particleCount(), 5);
    EXPECT_EQ(unscaled.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, ActivationRestartsCleanAndPlaysOnEnable) {
    ParticleEmitter& e = MakeEmitter();
    e.settings().playOnEnable = true;
    e.settings().burstOnPlay = 6;
    // playOnEnable was set after the emitter was enabled, so it takes effect at the next
    // activation and not here.
    e.Emit(3);
    e.gameObject().SetActive(false);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isEmitting());
    e.gameObject().SetActive(true);
    EXPECT_TRUE(e.isEmitting());
    Steps(1);  // the burst comes with the first update, before that frame is drawn
    // 6 and not 9: the 3 from before did not come back.
    EXPECT_EQ(e.particleCount(), 6);
}

TEST_F(ParticleEmitterTest, DrawsAtItsSortingOrderFadingAndCulled) {
    Sprite bubble;
    bubble.name = "bubble";
    bubble.rect = {0, 0, 20, 40};
    Sprite back;
    back.name = "back";
    back.rect = {0, 0, 10, 10};
    GameObject* bg = GameObject::Create("back");
    // Orders 0 and 5 put the particles' order 3 between two sprites, so back, both bubbles and
    // front make the 4 commands.
    bg->AddComponent<SpriteRenderer>(&back).SetSortingOrder(0);
    GameObject* front = GameObject::Create("front");
    front->AddComponent<SpriteRenderer>(&back).SetSortingOrder(5);

    ParticleEmitter& e = MakeEmitter();
    e.SetSortingOrder(3);
    auto& s = e.settings();
    s.sprite = &bubble;
    s.speedMin = s.speedMax = 0;
    // The bubble is 20x40, so size 1 makes it 54 by 108 px. Halfway through its life the size is
    // midway between 1 and 0.5, which gives the 0.75 below, and the alpha is midway between 1 and
    // 0.
    s.startSizeMin = s.startSizeMax = 1;  // the longer side: 108 design px
    s.endSize = 0.5f;
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 1, 1, 0};
    s.lifetimeMin = s.lifetimeMax = 1;
    s.blend = BlendMode::Additive;
    e.Emit(2);
    Steps(32);  // half their lives

    DrawList list;
    render.BuildFrame(list);
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list.Commands()[0].sprite.sprite, &back);
    EXPECT_EQ(list.Commands()[3].sprite.sprite, &back);
    for (size_t i : {1u, 2u}) {
        const SpriteDraw& d = list.Commands()[i].sprite;
        EXPECT_EQ(d.sprite, &bubble);
        EXPECT_NEAR(d.size.y, 108 * 0.75f, 1e-3f);
        EXPECT_NEAR(d.size.x, 54 * 0.75f, 1e-3f);
        EXPECT_NEAR(d.tint.a, 0.5f, 1e-5f);
        EXPECT_EQ(d.blend, BlendMode::Additive);
        EXPECT_NEAR(d.position.x, 960, 1e-3f);
    }

    // Far off-screen particles are not drawn; without a sprite a particle is a round dot.
    e.transform().SetPosition({40, 0, 0});
    // Cleared after the move, because particles already emitted would stay near the origin.
    e.Clear();
    e.Emit(1);
    s.sprite = nullptr;
    GameObject* near = GameObject::Create("near");
    ParticleEmitter& dots = near->AddComponent<ParticleEmitter>();
    dots.settings().rateOverTime = 0;
    dots.settings().playOnEnable = false;
    dots.Emit(1);
    // The same list again: 3 commands and not 7 show that BuildFrame starts it over.
    render.BuildFrame(list);
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Commands()[1].kind, DrawKind::Shape);
}

TEST_F(ParticleEmitterTest, LocalSpaceParticlesFollowTheEmitter) {
    ParticleEmitter& e = MakeEmitter();
    e.settings().simulationSpace = ParticleEmitter::Space::Local;
    e.settings().speedMin = e.settings().speedMax = 0;
    e.Emit(1);
    e.transform().SetPosition({1, 1, 0});
    DrawList list;
    // No step runs after the move, so the position is turned into world space when the frame is
    // built. One unit is 108 px, and up on screen is smaller y.
    render.BuildFrame(list);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_NEAR(list.Commands()[0].shape.rect.center().x, 960 + 108, 1e-3f);
    EXPECT_NEAR(list.Commands()[0].shape.rect.center().y, 540 - 108, 1e-3f);
}

}  // namespace
}  // namespace engine
