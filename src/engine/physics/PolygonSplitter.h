#pragma once
// Turns a polygon outline into convex pieces small enough for Box2D (at most
// b2_maxPolygonVertices corners each). Convex outlines that fit come back as one piece; concave
// or larger simple outlines are triangulated (ear clipping) and the triangles merged back into
// as few convex pieces as the greedy Hertel-Mehlhorn pass finds. Outlines that are not simple
// polygons are refused: there is no sensible inside to test against.

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class PolygonSplitter {
public:
    enum class Outcome {
        Convex,            // one piece, the cleaned outline itself
        Split,             // several convex pieces
        Degenerate,        // fewer than three distinct corners, no area, or a non-finite point
        SelfIntersecting,  // edges cross or touch: not a simple polygon
    };

    struct Result {
        Outcome outcome = Outcome::Degenerate;
        /// Convex pieces, each counter-clockwise with 3..maxVertices corners; empty when refused.
        std::vector<std::vector<Vector2>> pieces;
    };

    /// Splits `outline` (either winding; consecutive duplicates and collinear corners are dropped)
    /// into convex pieces of at most `maxVertices` (>= 3) corners.
    static Result Split(const std::vector<Vector2>& outline, int maxVertices);

    /// Human-readable reason for a refused outline ("" for Convex and Split).
    static const char* Describe(Outcome outcome);
};

}  // namespace engine
