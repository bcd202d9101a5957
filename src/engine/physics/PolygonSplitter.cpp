#include "engine/physics/PolygonSplitter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Turn at `b` on the way a -> b -> c: positive for a left (convex, counter-clockwise) turn.
// Zero within a relative tolerance, so nearly straight corners count as straight.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    Vector2 u = b - a, v = c - b;
    float cross = Cross(u, v);
    float scale = u.Length() * v.Length();
    return std::fabs(cross) <= 1e-6f * scale ? 0.f : cross;
}

float SignedArea(const std::vector<Vector2>& p) {
    float twice = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) twice += Cross(p[i], p[(i + 1) % n]);
    return twice / 2;
}

// Drops consecutive duplicates and straight (or spike) corners until none are left.
void Clean(std::vector<Vector2>& p, float weldDistance) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            Vector2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
            if (Vector2::Distance(prev, cur) <= weldDistance || Turn(prev, cur, next) == 0.f) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                --i;
            }
        }
    }
    // Two points left after welding: the loop above stops at three, so check the last pair too.
    if (p.size() == 2 && Vector2::Distance(p[0], p[1]) <= weldDistance) p.pop_back();
}

int Orientation(Vector2 a, Vector2 b, Vector2 c) {
    float t = Turn(a, b, c);
    return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    int o1 = Orientation(p1, p2, q1), o2 = Orientation(p1, p2, q2);
    int o3 = Orientation(q1, q2, p1), o4 = Orientation(q1, q2, p2);
    if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0) return true;
    if (o1 == 0 && OnSegment(p1, p2, q1)) return true;
    if (o2 == 0 && OnSegment(p1, p2, q2)) return true;
    if (o3 == 0 && OnSegment(q1, q2, p1)) return true;
    if (o4 == 0 && OnSegment(q1, q2, p2)) return true;
    return false;
}

bool IsSimple(const std::vector<Vector2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

bool IsConvex(const std::vector<Vector2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) <= 0) return false;
    return true;
}

bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 q) {
    return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
}

using Piece = std::vector<int>;

// Ear clipping of a simple counter-clockwise polygon; false if no ear is found (only possible
// through rounding on near-degenerate input).
bool Triangulate(const std::vector<Vector2>& p, std::vector<Piece>& triangles) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Turn(p[a], p[b], p[c]) <= 0) continue;
            bool empty = true;
            for (int q : ring) {
                if (q == a || q == b || q == c) continue;
                if (InTriangle(p[a], p[b], p[c], p[q])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    triangles.push_back(ring);
    return true;
}

// Joins `p` and `q` across their shared edge, or returns an empty piece if they share none.
Piece JoinAcrossSharedEdge(const Piece& p, const Piece& q) {
    for (size_t i = 0; i < p.size(); ++i) {
        int a = p[i], b = p[(i + 1) % p.size()];
        for (size_t j = 0; j < q.size(); ++j) {
            if (q[j] != b || q[(j + 1) % q.size()] != a) continue;
            // p from b round to a, then q's corners strictly between a and b.
            Piece joined;
            for (size_t k = 0; k < p.size(); ++k) joined.push_back(p[(i + 1 + k) % p.size()]);
            for (size_t k = 2; k < q.size(); ++k) joined.push_back(q[(j + k) % q.size()]);
            return joined;
        }
    }
    return {};
}

// Greedy Hertel-Mehlhorn: remove diagonals while the union stays convex and small enough.
void MergePieces(const std::vector<Vector2>& p, std::vector<Piece>& pieces, int maxVertices) {
    auto corners = [&p](const Piece& piece) {
        std::vector<Vector2> out;
        for (int i : piece) out.push_back(p[i]);
        return out;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Piece joined = JoinAcrossSharedEdge(pieces[i], pieces[j]);
                if (joined.empty()) continue;
                // A straight corner left where the diagonal was would waste a vertex; drop it.
                for (size_t k = 0; k < joined.size() && joined.size() > 3;) {
                    size_t n = joined.size();
                    if (Turn(p[joined[(k + n - 1) % n]], p[joined[k]], p[joined[(k + 1) % n]]) == 0.f)
                        joined.erase(joined.begin() + static_cast<long>(k));
                    else
                        ++k;
                }
                if (static_cast<int>(joined.size()) > maxVertices || !IsConvex(corners(joined))) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
}

}  // namespace

PolygonSplitter::Result PolygonSplitter::Split(const std::vector<Vector2>& outline, int maxVertices) {
    assert(maxVertices >= 3 && "a convex piece needs at least three corners");
    Result result;
    std::vector<Vector2> p = outline;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return result;
        minX = i ? std::min(minX, p[i].x) : p[i].x;
        maxX = i ? std::max(maxX, p[i].x) : p[i].x;
        minY = i ? std::min(minY, p[i].y) : p[i].y;
        maxY = i ? std::max(maxY, p[i].y) : p[i].y;
    }
    float extent = std::max(maxX - minX, maxY - minY);
    if (p.size() < 3 || extent <= 0) return result;

    Clean(p, 1e-5f * extent);
    if (p.size() < 3) return result;
    // Crossing edges first: a figure eight has no area either, but that is not what is wrong.
    if (!IsSimple(p)) {
        result.outcome = Outcome::SelfIntersecting;
        return result;
    }
    if (std::fabs(SignedArea(p)) <= 1e-8f * extent * extent) return result;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());

    if (IsConvex(p) && static_cast<int>(p.size()) <= maxVertices) {
        result.outcome = Outcome::Convex;
        result.pieces.push_back(std::move(p));
        return result;
    }

    std::vector<Piece> pieces;
    if (!Triangulate(p, pieces)) return result;
    MergePieces(p, pieces, maxVertices);
    result.outcome = Outcome::Split;
    for (const Piece& piece : pieces) {
        std::vector<Vector2> corners;
        for (int i : piece) corners.push_back(p[i]);
        result.pieces.push_back(std::move(corners));
    }
    return result;
}

const char* PolygonSplitter::Describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::Convex:
        case Outcome::Split: return "";
        case Outcome::Degenerate: return "it has fewer than three distinct corners, no area, or a non-finite point";
        case Outcome::SelfIntersecting: return "its edges cross or touch each other";
    }
    return "";
}

}  // namespace engine
