// A moved shape set keeps its pieces and places each one when a test first reads it; whatever
// is read must be what a rebuild through the same map makes.

#include "engine/core/Transform.h"
#include "engine/physics/WorldShapes.h"

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

// Scales first, then turns counter-clockwise, then moves. The first two numbers are where the x
// axis lands, the next two where the y axis lands, the last two the translation: Map(90, {2, 1},
// {0, 0}) sends (1, 0) to about (0, 2).
Affine2D Map(float degrees, Vector2 scale, Vector2 at) {
    const float r = degrees * 3.14159265f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, at.x, at.y};
}

// A fish-like octagon and a two-piece outline (an L split in two convex pieces).
const std::vector<Vector2> kOctagon = {{1, 0},     {0.7f, 0.4f},  {0, 0.5f},  {-0.7f, 0.4f},
                                       {-1, 0},    {-0.7f, -0.4f}, {0, -0.5f}, {0.7f, -0.4f}};
const std::vector<Vector2> kFoot = {{0, 0}, {2, 0}, {2, 0.5f}, {0, 0.5f}};
const std::vector<Vector2> kLeg = {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}};
// Not zero, so a Replace that lost the offset would put the corners somewhere else than the
// rebuild does.
const Vector2 kOffset{0.25f, -0.1f};

// Clearing first lets a test build the same set again through another map. The foot is added
// before the leg in both sets, because the pieces are compared by index.
void Build(WorldShapes& out, bool twoPieces, const Affine2D& map) {
    out.Clear();
    if (twoPieces) {
        out.AddPolygon(kFoot.data(), 4, kOffset, map);
        out.AddPolygon(kLeg.data(), 4, kOffset, map);
    } else {
        out.AddPolygon(kOctagon.data(), 8, kOffset, map);
    }
}

// Stricter than ==, which treats 0 and -0 as equal: the moved set must repeat the rebuild's
// arithmetic to the last bit, not just come close.
bool SameBits(const b2Vec2& a, const b2Vec2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The casts hold only for sets made of polygons, which is all that Build adds. A failed ASSERT
// leaves this helper but not the calling test. Corners are compared up to m_count, since the array
// entries past it are not part of the shape.
void ExpectSamePolygons(const WorldShapes& replaced, const WorldShapes& rebuilt) {
    ASSERT_EQ(replaced.count(), rebuilt.count());
    for (int i = 0; i < rebuilt.count(); ++i) {
        const auto& a = static_cast<const b2PolygonShape&>(replaced.shape(i));
        const auto& b = static_cast<const b2PolygonShape&>(rebuilt.shape(i));
        ASSERT_EQ(a.m_count, b.m_count);
        for (int k = 0; k < b.m_count; ++k) {
            EXPECT_TRUE(SameBits(a.m_vertices[k], b.m_vertices[k])) << "piece " << i << " corner " << k;
            EXPECT_TRUE(SameBits(a.m_normals[k], b.m_normals[k])) << "piece " << i << " normal " << k;
        }
        EXPECT_TRUE(SameBits(a.m_centroid, b.m_centroid));
    }
}

struct MapCase {
    const char* name;
    Affine2D map;
};

class ReplaceTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(ReplaceTest, ReadsAsARebuildThroughTheSameMap) {
    const Affine2D to = GetParam().map;
    for (bool twoPieces : {false, true}) {
        SCOPED_TRACE(twoPieces ? "two pieces" : "octagon");
        WorldShapes rebuilt, replaced;
        Build(rebuilt, twoPieces, to);
        // Starts from a map that none of the cases use, so a match with the rebuild can only come
        // from Replace.
        Build(replaced, twoPieces, Map(30, {1, 1}, {-4, 2}));
        ASSERT_TRUE(replaced.Replace(to));

        // Tests first, polygons after: pieces are placed by whichever reads them first.
        uint64_t tests = 0;
        // The grid has 33 by 30 points, and each is tried both as a point and as a small circle,
        // so inside, outside and near-edge answers are compared.
        for (float x = -6; x <= 6; x += 0.37f) {
            for (float y = -6; y <= 6; y += 0.41f) {
                EXPECT_EQ(replaced.Contains({x, y}), rebuilt.Contains({x, y})) << x << "," << y;
                WorldShapes probe;
                probe.SetCircle({x, y}, 0.2f);
                EXPECT_EQ(WorldShapes::Overlap(replaced, probe, tests), WorldShapes::Overlap(rebuilt, probe, tests));
            }
        }
        ExpectSamePolygons(replaced, rebuilt);

        // The bounds hold every shape.
        const b2AABB& wide = replaced.aabb();
        // One-sided on purpose: the moved set's box may be wider than the rebuilt one, but never
        // narrower, or a shape could stick out of it.
        const b2AABB& exact = rebuilt.aabb();
        EXPECT_LE(wide.lowerBound.x, exact.lowerBound.x);
        EXPECT_LE(wide.lowerBound.y, exact.lowerBound.y);
        EXPECT_GE(wide.upperBound.x, exact.upperBound.x);
        EXPECT_GE(wide.upperBound.y, exact.upperBound.y);

        // Moving on again, with nothing read in between, reads as the rebuild at the last map.
        const Affine2D next = Map(-75, {0.5f, 2}, {1, -1});
        // The set has to be placed from its original corners each time. Working on from the
        // corners of the map in between would round once more and could miss the bit-for-bit
        // match.
        ASSERT_TRUE(replaced.Replace(Map(10, {3, 3}, {9, 9})));
        ASSERT_TRUE(replaced.Replace(next));
        Build(rebuilt, twoPieces, next);
        ExpectSamePolygons(replaced, rebuilt);
    }
}

// Mirrored has a negative determinant, so it reverses the winding of the corners; mirroring both
// ways turns it back. Sheared cannot be made by Map. At a million units floats are 0.0625 apart,
// so FarAway shows up any difference in the order of the additions.
INSTANTIATE_TEST_SUITE_P(
    Maps, ReplaceTest,
    ::testing::Values(MapCase{"Identity", Affine2D{}}, MapCase{"Turned", Map(37, {1, 1}, {0.5f, -0.25f})},
                      MapCase{"Stretched", Map(-120, {2.5f, 0.4f}, {-1, 3})},
                      MapCase{"Mirrored", Map(15, {-1.5f, 1}, {2, 0})},
                      MapCase{"MirroredBothWays", Map(200, {-0.8f, -1.2f}, {0, 0})},
                      MapCase{"Sheared", Affine2D{1, 0.3f, 0.6f, 1, 0.1f, 0.2f}},
                      MapCase{"FarAway", Map(45, {1, 1}, {1e6f, -1e6f})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceRefusalTest, WhatARebuildWouldDecideDifferentlyIsLeftToTheRebuild) {
    const Affine2D normal = Map(20, {1, 1}, {1, 1});
    const Affine2D flat = Map(20, {0, 1}, {1, 1});
    // The corners themselves stay finite, at most about 2.3e35, but a product of two such lengths
    // is near 1e70, far past the float limit of about 3.4e38.
    const Affine2D overflowing = Map(0, {1e35f, 1e35f}, {0, 0});
    struct Case {
        const char* name;
        void (*make)(WorldShapes&);
        Affine2D to;
    };
    // The first four cases pair an ordinary map with a set that cannot be moved; the last three
    // pair an ordinary set with a map that cannot be used.
    const Case cases[] = {
        {"circle", [](WorldShapes& s) { s.SetCircle({0, 0}, 1); }, normal},
        {"empty", [](WorldShapes& s) { s.Clear(); }, normal},
        {"built flat", [](WorldShapes& s) { Build(s, false, Map(0, {0, 0}, {0, 0})); }, normal},
        // The leg overflows where the foot does not: the set lacks a piece a rebuild may keep.
        {"piece refused", [](WorldShapes& s) {
             s.Clear();
             s.AddPolygon(kFoot.data(), 4, {0, 0}, Map(0, {1e35f, 1e35f}, {0, 0}));
             // The offset alone lands at 1e5 * 1e35 = 1e40, which a float cannot hold, while the
             // foot's corners reach only 2e35.
             s.AddPolygon(kLeg.data(), 4, {1e5f, 1e5f}, Map(0, {1e35f, 1e35f}, {0, 0}));
         }, normal},
        {"flattening map", [](WorldShapes& s) { Build(s, true, Map(0, {1, 1}, {0, 0})); }, flat},
        {"overflowing map", [](WorldShapes& s) { Build(s, true, Map(0, {1, 1}, {0, 0})); }, overflowing},
        {"map with NaN", [](WorldShapes& s) { Build(s, false, Map(0, {1, 1}, {0, 0})); },
         Affine2D{1, 0, 0, 1, std::nanf(""), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldShapes shapes;
        c.make(shapes);
        const int count = shapes.count();
        const b2AABB before = shapes.aabb();
        // A refusal must leave the set as it was, since the caller still has to decide on a
        // rebuild.
        EXPECT_FALSE(shapes.Replace(c.to));
        EXPECT_EQ(shapes.count(), count);
        // The bounds of an empty set are not compared, as there is no shape for them to hold.
        if (count > 0) {
            EXPECT_TRUE(SameBits(shapes.aabb().lowerBound, before.lowerBound));
            EXPECT_TRUE(SameBits(shapes.aabb().upperBound, before.upperBound));
        }
    }
}

}  // namespace
