/*
 * Checks that the transform shortcuts land exactly on their target values, and on the frame their
 * duration asks for. A table of cases drives one parameterised test on a child of a rotated,
 * scaled parent, where local values can be compared exactly; a second table repeats the idea for
 * world values on root objects. The remaining tests look mainly at what happens between start and
 * end: the direction of turns, the swing of punches, the bounds of shakes, and speed and facing
 * along paths.
 */
#include "TweenTestSupport.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

using Values = std::vector<float>;

// Flattens a vector so that positions, scales and single angles share one type in the case tables
// and compare with ==.
Values Xyz(Vector3 v) { return {v.x, v.y, v.z}; }

// Each shortcut, from an awkward start (so an inexact interpolation would miss the end), with a
// duration of 0.5 s: 30 frames.
struct ShortcutCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<Values(const Transform&)> read;
    // Left empty when endsAtStart is set, where the expected end is the value read before the
    // tween was made.
    Values end;
    bool endsAtStart = false;  // punches and shakes
};

class ShortcutTest : public TweenTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, ReachesItsEndValueExactlyAtItsDurationAndNotBefore) {
    const ShortcutCase& c = GetParam();
    Transform& parent = NewTransform({1.3f, -0.9f, 0}, "parent");
    parent.SetLocalRotation(30);
    parent.SetLocalScale({1.5f, 1.5f, 1});
    Transform& t = NewTransform({}, "child");
    t.SetParent(&parent);
    // Set after parenting, so these are the child's local values at the start whatever SetParent
    // did to them.
    t.SetLocalPosition({0.1f, 0.7f, 0.3f});
    t.SetLocalRotation(33);
    t.SetLocalScale({0.3f, 0.3f, 1});
    const Values start = c.read(t);

    Tween tween = c.make(t);
    Frames(29);
    EXPECT_FALSE(tween.IsComplete());
    // A punch or shake has no end of its own to compare with: c.end is empty and would differ from
    // whatever is read.
    if (!c.endsAtStart) {
        EXPECT_NE(c.read(t), c.end);
    }
    Frames(1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive()) << "completed tweens are killed";
    // Compared without a tolerance: the last step has to write the target itself, since start +
    // (end - start) * 1 can round to a neighbouring float.
    EXPECT_EQ(c.read(t), c.endsAtStart ? start : c.end);
    Frames(5);
    EXPECT_EQ(c.read(t), c.endsAtStart ? start : c.end);
}

auto LocalPos = [](const Transform& t) { return Xyz(t.localPosition()); };
auto LocalScale = [](const Transform& t) { return Xyz(t.localScale()); };
// Braces make a list of one angle; parentheses would take the float as a size.
auto LocalRot = [](const Transform& t) { return Values{t.localRotation()}; };

// Makes one test for each case, named by the function at the end. The single-axis cases list the
// start values of the other axes, so they also fail if a shortcut disturbs them: LocalMoveX ends
// at -2.9 with 0.7 and 0.3 unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tweens, ShortcutTest,
    ::testing::Values(
        // World values of a child of a rotated, scaled parent go through a matrix and back, so
        // world moves are checked on the rounding-free axis.
        ShortcutCase{"Move", [](Transform& t) { return Tweens::Move(t, {3.3f, -1.7f, 0.9f}, 0.5f); },
                     [](const Transform& t) { return Values{t.position().z}; }, {0.9f}},
        ShortcutCase{"LocalMove", [](Transform& t) { return Tweens::LocalMove(t, {3.3f, -1.7f, 0.9f}, 0.5f); }, LocalPos,
                     {3.3f, -1.7f, 0.9f}},
        ShortcutCase{"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, -2.9f, 0.5f); }, LocalPos,
                     {-2.9f, 0.7f, 0.3f}},
        ShortcutCase{"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, 4.1f, 0.5f); }, LocalPos,
                     {0.1f, 4.1f, 0.3f}},
        ShortcutCase{"Scale", [](Transform& t) { return Tweens::Scale(t, Vector3{1.7f, 0.9f, 1.1f}, 0.5f); },
                     LocalScale, {1.7f, 0.9f, 1.1f}},
        ShortcutCase{"ScaleUniform", [](Transform& t) { return Tweens::Scale(t, 0.9f, 0.5f); }, LocalScale,
                     {0.9f, 0.9f, 0.9f}},
        ShortcutCase{"ScaleX", [](Transform& t) { return Tweens::ScaleX(t, 2.3f, 0.5f); }, LocalScale,
                     {2.3f, 0.3f, 1}},
        ShortcutCase{"ScaleY", [](Transform& t) { return Tweens::ScaleY(t, 0.7f, 0.5f); }, LocalScale,
                     {0.3f, 0.7f, 1}},
        ShortcutCase{"LocalRotate", [](Transform& t) { return Tweens::LocalRotate(t, -70.3f, 0.5f); }, LocalRot,
                     {-70.3f}},
        ShortcutCase{"PunchScale", [](Transform& t) { return Tweens::PunchScale(t, {0.4f, 0.2f, 0}, 0.5f); },
                     LocalScale, {}, true},
        ShortcutCase{"PunchRotation", [](Transform& t) { return Tweens::PunchRotation(t, 10, 0.5f); }, LocalRot, {},
                     true},
        ShortcutCase{"PunchPosition", [](Transform& t) { return Tweens::PunchPosition(t, {0.5f, 0.5f, 0}, 0.5f); },
                     LocalPos, {}, true},
        ShortcutCase{"ShakePosition", [](Transform& t) { return Tweens::ShakePosition(t, 0.5f); }, LocalPos, {},
                     true}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

using RootShortcutTest = TweenTest;

// On a root object world and local values are the same numbers, so world moves are exact too.
TEST_F(RootShortcutTest, WorldShortcutsEndExactlyOnTheirTarget) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        std::function<Values(const Transform&)> read;
        Values end;
    };
    auto pos = [](const Transform& t) { return Xyz(t.position()); };
    const Case cases[] = {
        {"Move", [](Transform& t) { return Tweens::Move(t, {3.3f, -1.7f, 0.9f}, 0.5f); }, pos, {3.3f, -1.7f, 0.9f}},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 2.9f, 0.5f); }, pos, {2.9f, 0.7f, 0.3f}},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, -0.3f, 0.5f); }, pos, {0.1f, -0.3f, 0.3f}},
        {"Rotate", [](Transform& t) { return Tweens::Rotate(t, 111.1f, 0.5f); },
         [](const Transform& t) { return Values{t.rotation()}; }, {111.1f}},
        {"PathLinear",
         [](Transform& t) { return Tweens::Path(t, {{1, 0, 0}, {1.7f, 2.3f, 0}}, 0.5f, PathType::Linear); }, pos,
         {1.7f, 2.3f, 0}},
        {"PathCatmullRom",
         [](Transform& t) { return Tweens::Path(t, {{1, 0, 0}, {1.7f, 2.3f, 0}}, 0.5f, PathType::CatmullRom); }, pos,
         {1.7f, 2.3f, 0}},
    };
    // The cases share one engine, so each gets a fresh object at the same start pose; 29 + 1
    // frames use up its 0.5 s before the next begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform({0.1f, 0.7f, 0.3f});
        t.SetRotation(33);
        Tween tween = c.make(t);
        Frames(29);
        EXPECT_FALSE(tween.IsComplete());
        EXPECT_NE(c.read(t), c.end);
        Frames(1);
        EXPECT_TRUE(tween.IsComplete());
        EXPECT_EQ(c.read(t), c.end);
    }
}

TEST_F(RootShortcutTest, RelativeMoveEndsAtStartPlusOffset) {
    Transform& t = NewTransform({0.1f, 0.7f, 0});
    Tweens::Move(t, {1, -2, 0}, 0.5f).SetRelative();
    t.SetPosition({5, 5, 0});  // read at start, not when made
    Frames(30);
    // The later position is the base: (5 + 1, 5 - 2) = (6, 3), not (1.1, -1.3).
    EXPECT_EQ(t.position(), (Vector3{5, 5, 0} + Vector3{1, -2, 0}));
}

TEST_F(RootShortcutTest, RotateTurnsTheShortestWayUnlessAskedForTheFullTurn) {
    struct Case {
        float start, end;
        RotateMode mode;
        float halfway;  // at half time, linear ease, modulo 360
    };
    const Case cases[] = {
        {350, 10, RotateMode::Shortest, 0},     // +20, not -340
        {10, 350, RotateMode::Shortest, 0},     // -20
        {-170, 170, RotateMode::Shortest, 180},  // across 180
        {350, 10, RotateMode::Full, 180},       // -340
        {0, 270, RotateMode::Full, 135},
        {0, 270, RotateMode::Shortest, 315},    // -90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.end << (c.mode == RotateMode::Full ? " full" : ""));
        Transform& t = NewTransform();
        t.SetRotation(c.start);
        Tweens::Rotate(t, c.end, 1, c.mode).SetEase(Ease::Linear);
        Frames(30);
        // Brings the angle into 0 .. 360, as a rotation may read negative or above 360: -170
        // becomes 190.
        float mid = std::fmod(t.rotation() + 720.f, 360.f);
        // Wraps the difference into -180 .. 180 so that angles on both sides of 0 count as close:
        // 359.9995 against 0 gives -0.0005, not 359.9995.
        EXPECT_NEAR(std::fmod(mid - c.halfway + 540.f, 360.f) - 180.f, 0, 1e-3f);
        Frames(30);
        // The end must be the very angle asked for, not one a full circle away: 350 to 10 by +20
        // reads 10, not 370.
        EXPECT_EQ(t.rotation(), c.end);
    }
}

TEST_F(RootShortcutTest, ShortestTurnToAFullCircleMultipleDoesNotTurn) {
    Transform& t = NewTransform();
    float most = 0;
    // -1080 is three full turns, so the shortest way is no turn at all. The rotation already reads
    // -1080 in the first OnUpdate, and most keeps the largest departure from it.
    Tweens::Rotate(t, -1080, 1).OnUpdate([&] { most = std::max(most, std::fabs(t.rotation() + 1080)); });
    Frames(60);
    EXPECT_EQ(most, 0);
    EXPECT_EQ(t.rotation(), -1080);
}

TEST_F(RootShortcutTest, PunchSwingsBothWaysAroundTheStartAndSettlesOnIt) {
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.elasticity);
        Transform& t = NewTransform();
        t.SetLocalRotation(40);
        // Both begin at the start angle, so low is still exactly 40 if the swing never goes below
        // it.
        float high = 40, low = 40;
        Tweens::PunchRotation(t, 10, 0.4f, 10, c.elasticity).OnUpdate([&] {
            high = std::max(high, t.localRotation());
            low = std::min(low, t.localRotation());
        });
        Frames(24);
        EXPECT_EQ(t.localRotation(), 40);
        EXPECT_GT(high, 46) << "reaches most of the punch";
        EXPECT_LE(high, 50);
        if (c.swingsBack) {
            EXPECT_LT(low, 37);
        } else {
            EXPECT_EQ(low, 40);
        }
    }
}

TEST_F(RootShortcutTest, PunchOfAnAlreadyMovedValueReturnsToWhereItWasAtStart) {
    Transform& t = NewTransform();
    Tween punch = Tweens::PunchScale(t, {0.3f, 0.3f, 0}, 0.3f).SetDelay(0.1f);
    t.SetLocalScale({0.8f, 0.8f, 1});  // set before the delay ends: this is the start
    Frames(24);
    EXPECT_TRUE(punch.IsComplete());
    EXPECT_EQ(t.localScale(), (Vector3{0.8f, 0.8f, 1}));
}

TEST_F(RootShortcutTest, ShakeStaysWithinItsStrength) {
    Transform& t = NewTransform({2, 2, 0});
    float farthest = 0;
    // The strength is given per axis, so the limits are 0.5 in x and 0.25 in y. The checks run
    // inside OnUpdate to cover each step, with a little room for the rounding of 2 + offset - 2.
    Tweens::ShakePosition(t, 1, {0.5f, 0.25f, 0}).OnUpdate([&] {
        Vector3 d = t.localPosition() - Vector3{2, 2, 0};
        EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.25f + 1e-5f);
        farthest = std::max(farthest, d.Length());
    });
    Frames(60);
    // Guards against a shake that passes by not moving.
    EXPECT_GT(farthest, 0.1f);
    EXPECT_EQ(t.localPosition(), (Vector3{2, 2, 0}));
}

TEST_F(RootShortcutTest, LinearPathMovesAtConstantSpeedThroughEveryPoint) {
    Transform& t = NewTransform();
    // Legs of 1 and 3 units: a quarter of the time reaches the corner.
    Tweens::Path(t, {{1, 0, 0}, {1, 3, 0}}, 1, PathType::Linear, true).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(t.position().x, 1, 1e-4f);
    EXPECT_NEAR(t.position().y, 0, 1e-4f);
    // Half the time is 2 of the 4 units: the first leg and 1 unit up the second.
    Frames(15);
    EXPECT_NEAR(t.position().y, 1, 1e-4f);
    EXPECT_NEAR(t.rotation(), 90, 1e-3f) << "faces along the second leg";
    Frames(30);
    EXPECT_EQ(t.position(), (Vector3{1, 3, 0}));
}

TEST_F(RootShortcutTest, CurvedPathPassesThroughItsPointsFacingItsWay) {
    Transform& t = NewTransform();
    const Vector3 via{2, 1, 0};
    float closest = 1e9f;
    Tweens::Path(t, {via, {4, 0, 0}}, 1, PathType::CatmullRom, true).SetEase(Ease::Linear).OnUpdate([&] {
        closest = std::min(closest, Vector3::Distance(t.position(), via));
        EXPECT_GT(t.right().x, 0) << "travels left to right";
    });
    Frames(60);
    // Positions are seen once a frame, so the point itself may fall between two samples. The path
    // is at least 4.47 units long, about 0.075 a frame at even speed, so the nearest sample can be
    // some 0.037 away.
    EXPECT_LT(closest, 0.05f);
    EXPECT_EQ(t.position(), (Vector3{4, 0, 0}));
}

TEST_F(RootShortcutTest, PathWithoutPointsStaysPutAndCompletes) {
    Transform& t = NewTransform({1, 1, 0});
    Tween tween = Tweens::Path(t, {}, 0.5f);
    Frames(30);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(t.position(), (Vector3{1, 1, 0}));
}

}  // namespace
}  // namespace engine
