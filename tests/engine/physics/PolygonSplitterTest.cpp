/*
 * Checks polygon splitting by measuring the pieces rather than comparing them with stored answers.
 * Hand-written and generated outlines run through one parameterised test, which asks that the
 * pieces are strictly convex, within the corner limit and equal in total area to the outline. The
 * helpers work out area and convexity without calling the splitter. Two plain tests then pin the
 * dropped straight corner, the merging of triangles and the refusals.
 */
#include "engine/physics/PolygonSplitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise ones.
// ClockwiseSquare gives -1, which is why the test takes the absolute value of the outline's area.
float Area(const std::vector<Vector2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

// The cross product of the edges into and out of corner b must be positive. A straight corner
// gives 0 and fails, so a piece that keeps a needless corner is caught too.
bool StrictlyConvexCounterClockwise(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
    }
    return true;
}

// Gives 4 * teeth + 1 corners, counter-clockwise. Comb(6) has 25 corners and area 23: a bar of 11
// by 1 and six teeth of 1 by 2.
std::vector<Vector2> Comb(int teeth) {
    // A base bar with `teeth` upward teeth: deeply concave, many corners.
    std::vector<Vector2> p{{0, 0}, {static_cast<float>(2 * teeth - 1), 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        float x = static_cast<float>(2 * i);
        p.push_back({x + 1, 1});
        p.push_back({x + 1, 3});
        p.push_back({x, 3});
        if (i > 0) p.push_back({x, 1});
    }
    return p;
}

std::vector<Vector2> Disc(int corners) {
    std::vector<Vector2> p;
    for (int i = 0; i < corners; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
        p.push_back({std::cos(a), std::sin(a)});
    }
    return p;
}

struct SplitCase {
    const char* name;
    std::vector<Vector2> outline;
    int maxVertices;
    PolygonSplitter::Outcome outcome;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, PiecesAreSmallConvexAndCoverTheOutlineExactly) {
    const SplitCase& p = GetParam();
    PolygonSplitter::Result r = PolygonSplitter::Split(p.outline, p.maxVertices);
    EXPECT_EQ(r.outcome, p.outcome);
    ASSERT_FALSE(r.pieces.empty());
    float total = 0;
    for (const auto& piece : r.pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(static_cast<int>(piece.size()), p.maxVertices);
        EXPECT_TRUE(StrictlyConvexCounterClockwise(piece));
        total += Area(piece);
    }
    // Triangulation pieces never overlap, so their areas add up to the outline's.
    EXPECT_NEAR(total, std::fabs(Area(p.outline)), 1e-4f * std::fabs(Area(p.outline)));
}

// Eight and nine corners sit on either side of the limit of 8: the nine-corner disc is convex but
// still has to be cut, so it expects Split.
INSTANTIATE_TEST_SUITE_P(
    Outlines, SplitTest,
    ::testing::Values(SplitCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, 8, PolygonSplitter::Outcome::Convex},
                      SplitCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 8, PolygonSplitter::Outcome::Convex},
                      SplitCase{"EightCornerDisc", Disc(8), 8, PolygonSplitter::Outcome::Convex},
                      SplitCase{"NineCornerDisc", Disc(9), 8, PolygonSplitter::Outcome::Split},
                      SplitCase{"FortyCornerDisc", Disc(40), 8, PolygonSplitter::Outcome::Split},
                      SplitCase{"DiscIntoTriangles", Disc(10), 3, PolygonSplitter::Outcome::Split},
                      SplitCase{"Comb", Comb(6), 8, PolygonSplitter::Outcome::Split},
                      SplitCase{"Arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}, 8, PolygonSplitter::Outcome::Split}),
    [](const auto& info) { return std::string(info.param.name); });

// A 40-corner disc makes 38 triangles and a piece of 8 corners holds 6 of them, so 7 pieces is the
// fewest possible.
TEST(PolygonSplitter, ConvexOutlineComesBackWholeWithoutWastedCorners) {
    PolygonSplitter::Result r = PolygonSplitter::Split({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 8);
    ASSERT_EQ(r.outcome, PolygonSplitter::Outcome::Convex);
    ASSERT_EQ(r.pieces.size(), 1u);
    EXPECT_EQ(r.pieces[0].size(), 4u);  // the straight corner at (1, 0) is gone

    // Splitting a disc merges triangles back: far fewer pieces than triangles.
    EXPECT_LE(PolygonSplitter::Split(Disc(40), 8).pieces.size(), 7u);
}

TEST(PolygonSplitter, RefusesWhatIsNotASimplePolygon) {
    using O = PolygonSplitter::Outcome;
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5).
    EXPECT_EQ(PolygonSplitter::Split({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 8).outcome, O::SelfIntersecting);
    EXPECT_EQ(PolygonSplitter::Split({{0, 0}, {1, 0}, {2, 0}}, 8).outcome, O::Degenerate);
    // Not exactly straight, but the area is only 5e-10, so a comparison with exactly zero would
    // let it through.
    EXPECT_EQ(PolygonSplitter::Split({{0, 0}, {1, 0}, {2, 1e-9f}}, 8).outcome, O::Degenerate);
    EXPECT_EQ(PolygonSplitter::Split({{0, 0}, {INFINITY, 0}, {0, 1}}, 8).outcome, O::Degenerate);
    EXPECT_TRUE(PolygonSplitter::Split({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 8).pieces.empty());
    EXPECT_STRNE(PolygonSplitter::Describe(O::SelfIntersecting), "");
}

}  // namespace
