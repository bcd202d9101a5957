// How a living fish moves and reacts: its spawn path, what each contact tag does, the stun, the
// bait's lure and circling, the hunter crest's circling and the exit swim back into the pool.

#include "fish/FishTestSupport.h"

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace reef::test {
namespace {

using engine::Vector3;
using MovementTest = FishFieldTest;

// Quadratic curve with b as the control point, worked out here so the expected position does not
// come from the controller. With the points of the first test, t = 0.5 gives weights 0.25, 0.5 and
// 0.25, hence (0, 1.25).
Vector3 Bezier(Vector3 a, Vector3 b, Vector3 c, float t) {
    float u = 1 - t;
    return a * (u * u) + b * (2 * t * u) + c * (t * t);
}

// Distance in the plane: z is left out, so a difference in depth alone would pass unnoticed.
float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(MovementTest, SpawnPathFollowsItsCurveFacingAheadAndEndsInThePool) {
    FishController& fish = MakeFish(0);
    const Vector3 p0{-11.5f, 1, 0}, p1{0, 3, 0}, p2{11.5f, -2, 0};
    fish.FishSpeed = 0.1f;  // ten seconds of path
    fish.PlayOnMoveFishFixed({p0, p1, p2});
    EXPECT_FALSE(fish.isDone);

    // Half of the ten seconds should bring tParam to about 0.5. The position is then compared at
    // the tParam really reached, so a frame of timing error does not spoil the tighter 1e-3
    // tolerance.
    Seconds(5);
    const Vector3 at = fish.transform().position();
    EXPECT_NEAR(fish.tParam, 0.5f, 0.01f);
    EXPECT_NEAR(Distance(at, Bezier(p0, p1, p2, fish.tParam)), 0, 1e-3f);
    // Facing along the curve: its tangent at t.
    const float t = fish.tParam;
    // Derivative of the curve. At t = 0.5 both factors are 1, so the tangent is (11.5, 2) + (11.5,
    // -5) = (23, -3), a heading of about -7.4 degrees.
    const Vector3 tangent = (p1 - p0) * (2 * (1 - t)) + (p2 - p1) * (2 * t);
    EXPECT_NEAR(fish.transform().rotation(), std::atan2(tangent.y, tangent.x) * engine::kRad2Deg, 1.0f);

    // A pause holds it where it is.
    engine::Time::SetTimeScale(0);
    // Equality is exact here: a single step taken at time scale 0 would fail the check.
    Seconds(1);
    EXPECT_EQ(fish.transform().position(), at);
    engine::Time::SetTimeScale(1);

    // Brings the unpaused time to 10.1 s, just past the end of the path. The end must both rewind
    // tParam, so that the next use starts afresh, and deactivate the object, which is how the pool
    // recognises a free fish.
    Seconds(5.1);
    EXPECT_TRUE(fish.isDone);
    EXPECT_EQ(fish.tParam, 0);
    EXPECT_FALSE(fish.gameObject().activeSelf());
}

// The state expected one frame after the touch. The lured column stands for two flags,
// isBaitAppear and isMovingManual, which must change together.
struct ContactCase {
    const char* tag;
    int kind;
    bool dies;
    bool stunned;
    bool lured;
};

TEST_F(MovementTest, TheTouchingTagNamesTheEffect) {
    gunDamage = 0;  // bullets roll, never catch
    const ContactCase cases[] = {
        {"Bullet", 0, false, false, false},   {"ItemStun", 0, false, true, false}, {"ItemBait", 0, false, false, true},
        {"ItemBomb", 0, true, false, false},  {"ItemBomb", 13, false, false, false},  // a bomb spares the marlin
        {"LaserGun", 13, true, false, false}, {"Seaweed", 0, false, false, false},
    };
    // Fish and effects of earlier cases stay in the field, so each case moves 2.5 units on, from
    // -8 to 7, to keep a fish out of reach of its neighbours' effects.
    float x = -8;
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " on kind " << c.kind);
        FishController& fish = MakeFish(c.kind, {x, 0, 0});
        Effect(c.tag, {x, 0, 0});
        x += 2.5f;
        Frames(1);
        EXPECT_EQ(fish.isDead, c.dies);
        EXPECT_EQ(fish.isStun, c.stunned);
        EXPECT_EQ(fish.isBaitAppear, c.lured);
        EXPECT_EQ(fish.isMovingManual, c.lured);
    }
}

TEST_F(MovementTest, ACaughtFishIgnoresEveryContact) {
    FishController& fish = MakeFish(1, {1, 1, 0});
    Frames(1);
    fish.OnDie();
    for (const char* tag : {"ItemStun", "ItemBait", "ItemBomb", "LaserGun", "Bullet"}) Effect(tag, {1, 1, 0});
    // Drops whatever the death itself reported, so the count below covers the contact frame alone.
    // The bomb or the laser killing the fish a second time would show up there and in
    // FISH_COLLECTION.
    hooks.Clear();
    Frames(1);
    EXPECT_FALSE(fish.isStun);
    EXPECT_FALSE(fish.isBaitAppear);
    EXPECT_EQ(GameVariables::FISH_COLLECTION[1], 1) << "died once";
    EXPECT_EQ(hooks.Count("updateCountTask"), 0);
}

TEST_F(MovementTest, FishAreNeverTestedAgainstFish) {
    std::vector<FishController*> school;
    // Thirty fish within 0.29 units overlap heavily, yet there must be no candidate pairs at all:
    // fish are filtered out before the pair test, not merely ignored in the callback. A school
    // would otherwise cost 435 pairs.
    for (int i = 0; i < 30; ++i) school.push_back(&MakeFish(i % 13, {0.01f * i, 0, 0}));
    Frames(2);
    EXPECT_EQ(m_contacts->Stats().candidatePairs, 0u);
    EXPECT_EQ(m_contacts->overlappingPairCount(), 0);

    Effect("ItemStun", {0, 0, 0}, 1.0f);
    Frames(1);
    EXPECT_EQ(m_contacts->Stats().enters, 30u);
    for (FishController* f : school) EXPECT_TRUE(f->isStun);
}

TEST_F(MovementTest, StunHoldsTheFishForTwoAndAHalfSecondsOfGameTime) {
    FishController& fish = MakeFish(0);
    // At 0.05 the path lasts twenty seconds, far longer than the test, so a fish that stands still
    // is held by the stun and has not simply arrived.
    fish.FishSpeed = 0.05f;
    fish.PlayOnMoveFishFixed({Vector3{-10, 0, 0}, Vector3{0, 0, 0}, Vector3{10, 0, 0}});
    Seconds(1);
    fish.OnStunEffect();
    EXPECT_TRUE(fish.isPause);
    EXPECT_TRUE(fish.StunEffect->enabled());
    EXPECT_TRUE(fish.StunAnimator->enabled());
    const Vector3 held = fish.transform().position();

    // Game time under stun is 1 + 1.4 = 2.4 s at the first check and 2.6 s after the last step, on
    // either side of 2.5. Were the two paused seconds counted, the stun would already be over at
    // the first check.
    Seconds(1);
    engine::Time::SetTimeScale(0);  // a pause does not count towards the stun
    Seconds(2);
    engine::Time::SetTimeScale(1);
    Seconds(1.4);
    EXPECT_TRUE(fish.isStun);
    EXPECT_EQ(fish.transform().position(), held);

    Seconds(0.2);
    EXPECT_FALSE(fish.isStun);
    EXPECT_FALSE(fish.isPause);
    EXPECT_FALSE(fish.StunEffect->enabled());
    EXPECT_FALSE(fish.StunAnimator->enabled());
    Frames(2);
    EXPECT_GT(fish.transform().position().x, held.x) << "swims on";
}

TEST_F(MovementTest, BaitLuresTheFishToTheBaitCirclesItAndLetsItGoWhenItEnds) {
    FishController& fish = MakeFish(0);
    fish.FishSpeed = 0.1f;
    fish.PlayOnMoveFishFixed({Vector3{-10, -3, 0}, Vector3{0, -3, 0}, Vector3{10, -3, 0}});
    Seconds(2);
    // The bait's trigger is a child of the bait picture, which is where the fish heads.
    engine::GameObject* picture = engine::GameObject::Create("BaitPicture");
    picture->transform().SetPosition({3, 2, 0});
    // The trigger lies on the fish, near (-6, -3) after two seconds, while its parent picture is
    // at (3, 2). The two points are far apart, so the destination check tells which of them the
    // fish took.
    Effect("ItemBait", fish.transform().position(), 0.3f, &picture->transform());
    Frames(1);
    ASSERT_TRUE(fish.isBaitAppear);
    EXPECT_FALSE(fish.canBeBaited);
    EXPECT_EQ(fish.destination, (Vector3{3, 2, 0}));
    // The offset and the sign are drawn at random, so the test accepts any permitted value, and
    // later builds the centre of the circle from the offset actually drawn.
    EXPECT_TRUE(fish.offSetX == -1 || fish.offSetX == -0.5f || fish.offSetX == 0.5f || fish.offSetX == 1);
    EXPECT_EQ(std::abs(fish.randomVector.z), 1.0f);

    // Three times the spawn speed: the bait path takes a third of ten seconds.
    Seconds(3.4);
    // 3.4 s is just past 10 / 3 = 3.33 s. Arrival ends the manual path and sets isBaiting; the
    // circling itself shows one frame later, hence the extra frame.
    EXPECT_FALSE(fish.isMovingManual);
    EXPECT_TRUE(fish.isBaiting);
    Frames(1);
    EXPECT_TRUE(fish.isRotating);
    const Vector3 centre{3 + fish.offSetX, 2 + fish.offSetY, 0};
    // The radius is measured, not prescribed: it depends on where the path ended relative to the
    // shifted centre. What must hold is that it stays constant.
    const float radius = Distance(fish.transform().position(), centre);
    Seconds(2);
    EXPECT_NEAR(Distance(fish.transform().position(), centre), radius, 1e-3f) << "circles the bait";

    // The bait ends (the pool clears both flags on every fish).
    fish.isBaiting = false;
    fish.isBaitAppear = false;
    // No method of the fish is called: clearing the flags is the whole signal. Two frames are
    // enough for it to stop circling, become baitable again and start the exit swim.
    Frames(2);
    EXPECT_FALSE(fish.isRotating);
    EXPECT_TRUE(fish.canBeBaited);
    EXPECT_TRUE(fish.tweenMove.IsPlaying()) << "the exit swim";
    Seconds(6.1);
    EXPECT_FALSE(fish.gameObject().activeSelf());
    // The exit swim heads for 12 units out along the heading.
    EXPECT_NEAR(Distance(fish.transform().position(), {}), FishController::kExitSwimReach, 1e-3f);
}

TEST_F(MovementTest, BaitHasNoEffectOnAStunnedOrAlreadyLuredFish) {
    FishController& stunned = MakeFish(0, {-3, 0, 0});
    stunned.OnStunEffect();
    FishController& lured = MakeFish(0, {3, 0, 0});
    // Puts the fish by hand into the state that a first bait leaves behind, without running a bait
    // path.
    lured.canBeBaited = false;
    Effect("ItemBait", {-3, 0, 0});
    Effect("ItemBait", {3, 0, 0});
    Frames(1);
    EXPECT_FALSE(stunned.isBaitAppear);
    EXPECT_FALSE(lured.isBaitAppear);
}

TEST_F(MovementTest, BaitPathWithoutTheBaitEndsInTheExitSwim) {
    FishController& fish = MakeFish(0, {-4, 0, 0});
    // Started directly, with no bait contact, so isBaitAppear is not set when the path ends. That
    // flag decides between circling and leaving; at 4 s the exit swim has been running for about
    // 0.7 s.
    fish.PlayOnMoveFishManual({-4, 0, 0}, {4, 0, 0});
    Seconds(4);  // FishSpeed 0.1 x 3: 3.3 s
    EXPECT_TRUE(fish.isDone);
    EXPECT_FALSE(fish.isBaiting);
    EXPECT_TRUE(fish.canBeBaited);
    EXPECT_TRUE(fish.tweenMove.IsPlaying());
}

TEST_F(MovementTest, StunStopsTheCirclingAndPausesTheExitSwim) {
    FishController& fish = MakeFish(0, {2, 0, 0});
    fish.PlayHunterCrestBonus();
    Frames(2);
    EXPECT_TRUE(fish.isRotating);
    fish.OnStunEffect();
    Frames(1);
    EXPECT_FALSE(fish.isRotating);
    // The release comes during the stun and must be postponed, not lost: after 1 s there is no
    // tween yet, and after 2.6 s it plays without a second call.
    fish.ReleaseTheFish();
    Seconds(1);
    EXPECT_FALSE(fish.tweenMove) << "a stunned fish is not released";
    Seconds(1.6);
    EXPECT_TRUE(fish.tweenMove.IsPlaying());

    const Vector3 swimming = fish.transform().position();
    // This stun meets a fish already swimming out. The tween stops playing and the position stays
    // exactly the same, then it plays again by itself once 2.5 s are over.
    fish.OnStunEffect();
    Seconds(1);
    EXPECT_EQ(fish.transform().position(), swimming);
    EXPECT_FALSE(fish.tweenMove.IsPlaying());
    Seconds(1.6);
    EXPECT_TRUE(fish.tweenMove.IsPlaying());
}

TEST_F(MovementTest, HunterCrestFishCircleTheirMarkerUntilReleased) {
    FishController& fish = MakeFish(5);
    // The last argument is the marker the fish circles. The fish is then moved to the origin, so
    // the radius runs from 0.71, with centre (0.5, 0.5), to 2.12, with centre (1.5, 1.5), and is
    // never zero.
    fish.SetUpFish(50, 60, true, 5, 0.1f, false, true, true, true, {1, 1, 0});
    fish.transform().SetPosition({0, 0, 0});
    fish.PlayHunterCrestBonus();
    const float offsets[] = {-0.5f, -0.25f, 0.25f, 0.5f};
    EXPECT_NE(std::find(std::begin(offsets), std::end(offsets), fish.offSetX), std::end(offsets));
    EXPECT_NE(std::find(std::begin(offsets), std::end(offsets), fish.offSetY), std::end(offsets));
    const Vector3 centre{1 + fish.offSetX, 1 + fish.offSetY, 0};
    const float radius = Distance({}, centre);
    Frames(2);
    const Vector3 before = fish.transform().position();
    Frames(10);
    // 1.5 degrees a frame, counter-clockwise about the centre.
    auto angle = [&](Vector3 p) { return std::atan2(p.y - centre.y, p.x - centre.x) * engine::kRad2Deg; };
    // Ten frames of 1.5 degrees make 15. DeltaAngle is needed because atan2 jumps at 180: a turn
    // from 175 to -170 must also read as 15.
    EXPECT_NEAR(engine::math::DeltaAngle(angle(before), angle(fish.transform().position())), 15.0f, 0.01f);
    EXPECT_NEAR(Distance(fish.transform().position(), centre), radius, 1e-3f);

    fish.ReleaseTheFish();
    Frames(2);
    EXPECT_TRUE(fish.tweenMove.IsPlaying());
    Seconds(6.1);
    EXPECT_FALSE(fish.gameObject().activeSelf());
}

}  // namespace
}  // namespace reef::test
