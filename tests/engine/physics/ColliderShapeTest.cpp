/*
 * Checks that collider shapes sit where their transforms put them, that polygon outlines are split
 * or refused correctly, and that overlap queries answer with the right colliders. Most tests put
 * tiny probe circles at chosen points and ask twice: once through the contact step, whose reports
 * are collected with Take, and once through the direct point test. Both answers must agree, so a
 * mistake in either path shows up. The parameterized suites hold the geometry in tables, and each
 * row's name becomes the test's name.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

// Adds nothing to the shared fixture; it gives the tests without parameters a suite of their own.
class ColliderShapeTest : public ContactFixture {};

// ---- shapes follow the world transform -------------------------------------------------------

enum class Kind { Box, Circle, Triangle };

// One row of the placement table: how the object and its parent are turned and scaled, and whether
// a probe at a given world point should touch the shape. The rows fill the fields by position, so
// the field order matters.
struct PlacementCase {
    const char* name;
    Kind kind;
    float rotation = 0;            // the collider object's own rotation
    Vector2 scale{1, 1};           // its own scale
    float parentRotation = 0;
    Vector2 parentScale{1, 1};
    Vector2 offset{0, 0};
    Vector2 probe;                 // a tiny circle placed here
    bool overlaps;
};

// Joins the contact fixture with a table row, so each row runs in a fresh fixture.
class PlacementTest : public ContactFixture, public ::testing::WithParamInterface<PlacementCase> {};

// Box 4 x 0.5; circle radius 0.5; triangle (0,0) (2,0) (0,1); all at the world origin.
TEST_P(PlacementTest, ShapeSitsWhereTheWorldTransformPutsIt) {
    const PlacementCase& p = GetParam();
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalRotation(p.parentRotation);
    parent->transform().SetLocalScale({p.parentScale.x, p.parentScale.y, 1});
    Collider2D* shape = nullptr;
    switch (p.kind) {
        case Kind::Box: shape = &Box("shape", {0, 0}, {4, 0.5f}, &parent->transform()); break;
        case Kind::Circle: shape = &Circle("shape", {0, 0}, 0.5f, &parent->transform()); break;
        case Kind::Triangle: shape = &Polygon("shape", {0, 0}, {{0, 0}, {2, 0}, {0, 1}}, &parent->transform()); break;
    }
    // The object's own rotation, scale and offset are set after the collider exists, so the shape
    // has to pick up later changes and not just the values it was made with.
    shape->transform().SetLocalRotation(p.rotation);
    shape->transform().SetLocalScale({p.scale.x, p.scale.y, 1});
    shape->SetOffset(p.offset);
    // The probe has a size and the point test does not. Misses in the table therefore keep more
    // than 0.05 away from the shape, or the two checks would disagree.
    auto& probe = Circle("probe", p.probe, 0.05f);

    Step();
    EXPECT_EQ(contacts.IsOverlapping(*shape, probe), p.overlaps);
    // An overlap is reported to both sides, which makes two hits; a miss leaves none.
    EXPECT_EQ(Take().size(), p.overlaps ? 2u : 0u);
    // The point test agrees (it relies on the edge normals, so it also checks mirrored winding).
    EXPECT_EQ(shape->OverlapPoint(p.probe), p.overlaps);
}

// Many rows come in pairs, a hit and a nearby miss, so a transform that is ignored fails one of
// them. BoxOffsetTurnsWithIt turns the offset (2,0) into (0,2), so the box spans y from 0 to 4 and
// holds 3.5. CircleUsesLargerAxis takes the size of -2, giving radius 1, which reaches 0.95.
// TriangleStretched is 4 long and still 0.25 high at x 3, above the probe's 0.1. The turned
// triangle in a mirrored parent ends with corners (0,0), (0,2) and (1,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"BoxAlongX", Kind::Box, 0, {1, 1}, 0, {1, 1}, {0, 0}, {1.5f, 0}, true},
        PlacementCase{"BoxAlongXMissAbove", Kind::Box, 0, {1, 1}, 0, {1, 1}, {0, 0}, {1.5f, 0.5f}, false},
        PlacementCase{"BoxTurned90Miss", Kind::Box, 90, {1, 1}, 0, {1, 1}, {0, 0}, {1.5f, 0}, false},
        PlacementCase{"BoxTurned90Hit", Kind::Box, 90, {1, 1}, 0, {1, 1}, {0, 0}, {0, 1.5f}, true},
        PlacementCase{"BoxTurned45Hit", Kind::Box, 45, {1, 1}, 0, {1, 1}, {0, 0}, {1.2f, 1.2f}, true},
        PlacementCase{"BoxTurned45Miss", Kind::Box, 45, {1, 1}, 0, {1, 1}, {0, 0}, {1.5f, 0}, false},
        PlacementCase{"BoxUnderTurnedParent", Kind::Box, 0, {1, 1}, 90, {1, 1}, {0, 0}, {0, -1.5f}, true},
        PlacementCase{"BoxOffsetTurnsWithIt", Kind::Box, 90, {1, 1}, 0, {1, 1}, {2, 0}, {0, 3.5f}, true},
        PlacementCase{"BoxScaledTaller", Kind::Box, 0, {1, 4}, 0, {1, 1}, {0, 0}, {1.5f, 0.8f}, true},
        PlacementCase{"CircleUsesLargerAxis", Kind::Circle, 0, {-2, 1}, 0, {1, 1}, {0, 0}, {0, 0.95f}, true},
        PlacementCase{"CircleUnscaledMiss", Kind::Circle, 0, {1, 1}, 0, {1, 1}, {0, 0}, {0, 0.95f}, false},
        PlacementCase{"CircleOffsetMirrored", Kind::Circle, 0, {1, 1}, 0, {-1, 1}, {1, 0}, {-1, 0}, true},
        PlacementCase{"CircleOffsetMirroredMiss", Kind::Circle, 0, {1, 1}, 0, {-1, 1}, {1, 0}, {1, 0}, false},
        PlacementCase{"Triangle", Kind::Triangle, 0, {1, 1}, 0, {1, 1}, {0, 0}, {1.2f, 0.2f}, true},
        PlacementCase{"TriangleOtherSideMiss", Kind::Triangle, 0, {1, 1}, 0, {1, 1}, {0, 0}, {-1.2f, 0.2f}, false},
        PlacementCase{"TriangleMirrored", Kind::Triangle, 0, {-1, 1}, 0, {1, 1}, {0, 0}, {-1.2f, 0.2f}, true},
        PlacementCase{"TriangleMirroredMiss", Kind::Triangle, 0, {-1, 1}, 0, {1, 1}, {0, 0}, {1.2f, 0.2f}, false},
        PlacementCase{"TriangleFlippedY", Kind::Triangle, 0, {1, -1}, 0, {1, 1}, {0, 0}, {1.2f, -0.2f}, true},
        PlacementCase{"TriangleBothAxesFlipped", Kind::Triangle, 0, {-1, -1}, 0, {1, 1}, {0, 0}, {-1.2f, -0.2f}, true},
        PlacementCase{"TriangleStretched", Kind::Triangle, 0, {2, 1}, 0, {1, 1}, {0, 0}, {3, 0.1f}, true},
        PlacementCase{"TriangleUnstretchedMiss", Kind::Triangle, 0, {1, 1}, 0, {1, 1}, {0, 0}, {3, 0.1f}, false},
        PlacementCase{"TriangleTurnedInMirroredParent", Kind::Triangle, 90, {1, 1}, 0, {-1, 1}, {0, 0}, {0.3f, 1}, true},
        PlacementCase{"TriangleTurnedInMirroredParentMiss", Kind::Triangle, 90, {1, 1}, 0, {-1, 1}, {0, 0}, {-0.3f, 1},
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderShapeTest, BoundsFollowRotationAndEmptyShapesHaveNone) {
    auto& box = Box("box", {1, 0}, {4, 0.5f});
    // The quarter turn swaps width and height around the centre (1,0): x starts at 1 - 0.25 = 0.75
    // and y at -2.
    box.transform().SetLocalRotation(90);
    Rect r = box.bounds();
    EXPECT_NEAR(r.x, 0.75f, 1e-4f);
    EXPECT_NEAR(r.y, -2.f, 1e-4f);
    EXPECT_NEAR(r.width, 0.5f, 1e-4f);
    EXPECT_NEAR(r.height, 4.f, 1e-4f);
    // A box of zero width has no area, so it gets the empty rectangle and does not even contain
    // its own centre.
    auto& flat = Box("flat", {0, 0}, {0, 1});
    EXPECT_EQ(flat.bounds(), Rect{});
    EXPECT_FALSE(flat.OverlapPoint({0, 0}));
}

// ---- polygon outlines ------------------------------------------------------------------------

struct OutlineCase {
    const char* name;
    std::vector<Vector2> points;
    std::vector<Vector2> inside;
    std::vector<Vector2> outside;
    // A lower bound, so the way an outline is split may change without breaking the test.
    int minPieces;
};

// Places the corners at equal angles, starting at (radius, 0). Negating the index visits the same
// corners in clockwise order. With 12 corners, index 3 lies at a quarter turn, straight up.
std::vector<Vector2> RegularPolygon(int corners, float radius, bool clockwise = false) {
    std::vector<Vector2> out;
    for (int i = 0; i < corners; ++i) {
        float a = 2 * kPi * static_cast<float>(clockwise ? -i : i) / static_cast<float>(corners);
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

// Runs each outline in a fresh fixture with its own contact world.
class OutlineTest : public ContactFixture, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, ConcaveOrLargeOutlinesAreSplitAndKeepTheirShape) {
    const OutlineCase& p = GetParam();
    auto& poly = Polygon("poly", {0, 0}, p.points);
    // Checked before the points, since a concave outline kept as one convex piece would also cover
    // its notches.
    EXPECT_GE(poly.pieceCount(), p.minPieces);
    for (Vector2 q : p.inside) EXPECT_TRUE(poly.OverlapPoint(q)) << q.x << "," << q.y;
    for (Vector2 q : p.outside) EXPECT_FALSE(poly.OverlapPoint(q)) << q.x << "," << q.y;

    // The contact step agrees with the point test, and reports a multi-piece outline once.
    std::vector<CircleCollider2D*> probes;
    for (Vector2 q : p.inside) probes.push_back(&Circle("in", q, 0.01f));
    for (Vector2 q : p.outside) probes.push_back(&Circle("out", q, 0.01f));
    for (CircleCollider2D* probe : probes) {
        // Each probe looks for layer 0 and lives on layer 1, so the hits counted below come from
        // the outline alone.
        probe->SetLayer(1);
        probe->SetMask(1u << 0);  // the outline's layer only: probes ignore each other
    }
    Step();
    std::vector<std::string> hits = Take();
    // The count must match exactly: a probe touching two pieces of one outline still gives a
    // single report. The cast matches the signed type that std::count returns.
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "poly<-in"), static_cast<long>(p.inside.size()));
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "poly<-out"), 0);
}

// The outside points sit in the places a wrong split would fill, such as (1.1,1.1) just beyond the
// inner corner of the L. The disc is convex yet expects two pieces, because a single piece cannot
// hold twelve corners. In the last row the repeated (0,0) and the midpoints (1,0) and (1,2) add
// nothing to the shape, which leaves four real corners.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineTest,
    ::testing::Values(
        OutlineCase{"ConvexSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.5f, 0.5f}}, {{1.5f, 0.5f}}, 1},
        OutlineCase{"LShape",
                    {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                    {{1.5f, 0.5f}, {0.5f, 1.5f}, {0.5f, 0.5f}},
                    {{1.5f, 1.5f}, {1.1f, 1.1f}},
                    2},
        OutlineCase{"LShapeClockwise",
                    {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}},
                    {{1.5f, 0.5f}, {0.5f, 1.5f}},
                    {{1.5f, 1.5f}},
                    2},
        OutlineCase{"TwelveCornerDisc", RegularPolygon(12, 1), {{0, 0}, {0.9f, 0}, {-0.6f, -0.6f}, {0, 0.95f}},
                    {{1.05f, 0}, {0.8f, 0.8f}}, 2},
        OutlineCase{"FiveArmStar",
                    [] {
                        std::vector<Vector2> star;
                        // Ten corners, 36 degrees apart and starting at the top, alternate between
                        // tips at radius 1 and notches at 0.4. Index 5 is a notch pointing
                        // straight down, so (0,-0.6) lies outside although it is closer to the
                        // centre than the tips.
                        for (int i = 0; i < 10; ++i) {
                            float a = kPi / 2 + kPi * static_cast<float>(i) / 5;
                            float r = i % 2 ? 0.4f : 1.0f;
                            star.push_back({r * std::cos(a), r * std::sin(a)});
                        }
                        return star;
                    }(),
                    {{0, 0}, {0, 0.9f}, {0.85f, 0.27f}},
                    {{0, -0.6f}, {0.5f, 0.6f}},
                    2},
        OutlineCase{"DuplicateAndStraightCornersDropped",
                    {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}},
                    {{1, 1}},
                    {{2.2f, 1}},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

// An outline that SetPoints must turn down.
struct RefusedCase {
    const char* name;
    std::vector<Vector2> points;
};

// Runs each refused outline against a fresh polygon.
class RefusedOutlineTest : public ContactFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOutlineTest, BadOutlineIsLoggedAndThePreviousShapeKept) {
    // A valid square goes in first, so there is a previous shape to keep.
    auto& poly = Polygon("poly", {0, 0}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    LogCapture log;
    // Refusal shows in three ways: a false result, an error naming the object, and an untouched
    // shape. The stored points and the point test are checked separately, because either could
    // change without the other.
    EXPECT_FALSE(poly.SetPoints(GetParam().points));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "polygon collider of 'poly'"));
    EXPECT_EQ(poly.points().size(), 4u);
    EXPECT_TRUE(poly.OverlapPoint({0.9f, 0.9f}));
}

// The bow tie's edges cross at (0.5,0.5). In TouchingItself the corner (1,0) lies on the edge from
// (0,0) to (2,0). Collinear points enclose no area, and four equal points collapse into one.
INSTANTIATE_TEST_SUITE_P(
    Outlines, RefusedOutlineTest,
    ::testing::Values(RefusedCase{"Empty", {}}, RefusedCase{"TwoPoints", {{0, 0}, {1, 0}}},
                      RefusedCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}},
                      RefusedCase{"AllTheSame", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
                      RefusedCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
                      RefusedCase{"NotFinite", {{0, 0}, {1, 0}, {std::nanf(""), 1}}},
                      RefusedCase{"TouchingItself", {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderShapeTest, PolygonWithoutOutlineTouchesNothing) {
    // The component is added directly and gets no points, unlike polygons made through the helper.
    // The circle at the same spot would report any shape it had.
    auto& poly = Make("poly", {0, 0})->AddComponent<PolygonCollider2D>();
    Circle("c", {0, 0});
    Step();
    EXPECT_EQ(Take(), HitList{});
    EXPECT_EQ(poly.pieceCount(), 0);
}

TEST_F(ColliderShapeTest, BadSizesAreLoggedAndRefused) {
    LogCapture log;
    auto& circle = Circle("c", {0, 0}, 0.5f);
    // A negative radius and a NaN each log one error and leave 0.5 in place. The bad box size
    // below is the third error.
    circle.SetRadius(-1);
    circle.SetRadius(std::nanf(""));
    EXPECT_EQ(circle.radius(), 0.5f);
    auto& box = Box("b", {0, 0}, {1, 2});
    // One bad component refuses the whole size, so the valid height of 1 is not taken over either.
    box.SetSize({-1, 1});
    EXPECT_EQ(box.size(), (Vector2{1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// ---- queries ---------------------------------------------------------------------------------

TEST_F(ColliderShapeTest, OverlapQueriesFilterByLayerAndAnswerInIdOrder) {
    // Creation order sets the ids, and the expected lists follow it: fishA, wall, fishB. The test
    // never steps, so every answer has to come from the colliders' current state.
    auto& fishA = Circle("fishA", {1, 0}, 0.5f);
    auto& wall = Box("wall", {0, 2}, {6, 0.2f});
    auto& fishB = Circle("fishB", {-1, 0}, 0.5f);
    auto& hidden = Circle("hidden", {0, 0}, 0.5f);
    fishA.SetLayer(3);
    fishB.SetLayer(3);
    wall.SetLayer(9);
    hidden.SetLayer(3);
    // Disabled colliders must not be found. This one sits at the origin, so the small circle query
    // and the point query there would both return it otherwise.
    hidden.SetEnabled(false);

    auto names = [](const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (Collider2D* c : cs) out.push_back(c->name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The wall's lower edge is at 1.9, just within the circle's reach of 2. The two fish begin 0.5
    // from the origin, so a radius of 0.4 misses them.
    EXPECT_EQ(names(contacts.OverlapCircleAll({0, 0}, 2.0f)), (Names{"fishA", "wall", "fishB"}));
    EXPECT_EQ(names(contacts.OverlapCircleAll({0, 0}, 2.0f, 1u << 3)), (Names{"fishA", "fishB"}));
    EXPECT_EQ(names(contacts.OverlapCircleAll({0, 0}, 0.4f)), Names{});
    // The mask skips fishA although its id is lower.
    EXPECT_EQ(contacts.OverlapCircle({0, 0}, 2.0f, 1u << 9), &wall);

    // Points: edges count as inside; the lowest id wins; a collider moved since the last step is
    // found where it is now.
    EXPECT_EQ(contacts.OverlapPoint({1.5f, 0}), &fishA);
    // The point lies on the wall's right end, at x 3, and between 1.9 and 2.1 in height.
    EXPECT_EQ(contacts.OverlapPoint({3, 2.05f}), &wall);
    EXPECT_EQ(contacts.OverlapPoint({0, 0}), nullptr);
    // After the move both fish cover (1.2,0.1), so the query that returns every match lists them
    // in id order.
    fishB.transform().SetPosition({1.2f, 0});
    EXPECT_EQ(names(contacts.OverlapPointAll({1.2f, 0.1f})), (Names{"fishA", "fishB"}));
    EXPECT_EQ(contacts.OverlapPoint({1.2f, 0.1f}, 1u << 9), nullptr);
    // A point that is not a number matches nothing.
    EXPECT_EQ(contacts.OverlapPoint({std::nanf(""), 0}), nullptr);

    // An object whose destruction was asked for this frame is no longer found.
    GameObject::Destroy(&fishA.gameObject());
    EXPECT_EQ(names(contacts.OverlapCircleAll({0, 0}, 2.0f, 1u << 3)), Names{"fishB"});
}

}  // namespace
