/*
 * Moves a transform along straight or curved segments so that equal steps of eased progress cover
 * about equal lengths of path. CaptureStart puts the current position in front of the points and
 * builds a table of cumulative lengths. Render turns progress into a length, finds it in that
 * table, converts it to a segment and a parameter, and evaluates the position there. GotoElapsed
 * captures before it renders, so the table exists by then.
 */
#include "engine/tween/detail/PathTween.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine::detail {

PathTween::PathTween(Transform& transform, std::vector<Vector3> points, float duration, PathType type, bool orient)
    : TweenCore(duration), m_transform(&transform), m_points(std::move(points)), m_type(type), m_orient(orient) {}

void PathTween::CaptureStart() {
    Vector3 start = m_transform->position();
    // Offsets all count from the start, not from one another: start x 1 with offsets 2 and 5 gives
    // 3 and 6. The points are changed in place, so this must run only once per tween.
    if (m_relative)
        for (Vector3& p : m_points) p += start;
    m_points.insert(m_points.begin(), start);

    // Cumulative length at evenly spaced parameters, so the tween can move at constant speed.
    const int samples = m_type == PathType::Linear ? 1 : kCurveSamples;
    m_distances.assign(1, 0.f);
    Vector3 last = start;
    for (size_t s = 0; s + 1 < m_points.size(); ++s) {
        for (int j = 1; j <= samples; ++j) {
            Vector3 p = PointAt(s, static_cast<float>(j) / static_cast<float>(samples));
            m_distances.push_back(m_distances.back() + Vector3::Distance(last, p));
            last = p;
        }
    }
}

void PathTween::ControlPoints(size_t s, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const size_t n = m_points.size();
    p1 = m_points[s];
    p2 = m_points[s + 1];
    // The ends are extended by mirroring their neighbours.
    p0 = s > 0 ? m_points[s - 1] : p1 * 2.f - p2;
    // With p1 at 0 and p2 at 4 the absent p3 becomes 8, so the last segment uses the same formula
    // as the others.
    p3 = s + 2 < n ? m_points[s + 2] : p2 * 2.f - p1;
}

Vector3 PathTween::PointAt(size_t s, float u) const {
    if (m_type == PathType::Linear) return Vector3::Lerp(m_points[s], m_points[s + 1], u);
    Vector3 p0, p1, p2, p3;
    ControlPoints(s, p0, p1, p2, p3);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
           0.5f;
}

Vector3 PathTween::TangentAt(size_t s, float u) const {
    if (m_type == PathType::Linear) return m_points[s + 1] - m_points[s];
    Vector3 p0, p1, p2, p3;
    ControlPoints(s, p0, p1, p2, p3);
    return ((p2 - p0) + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * (2.f * u) + (p1 * 3.f - p0 - p2 * 3.f + p3) * (3.f * u * u)) *
           0.5f;
}

void PathTween::Render(int loop, double local, bool) {
    if (m_points.size() < 2) return;  // no points given: nowhere to go
    const float p = EasedProgress(loop, local);
    const float total = m_distances.back();
    const int samples = m_type == PathType::Linear ? 1 : kCurveSamples;
    size_t segment = 0;
    float u = 0;
    Vector3 position;
    // Progress outside 0 to 1 is held at the ends of the path.
    if (p >= 1 || total <= 0) {
        segment = m_points.size() - 2;
        u = 1;
        position = m_points.back();  // exactly the last point
    } else if (p <= 0) {
        position = m_points.front();
    } else {
        float d = p * total;
        // Samples k - 1 and k bracket d. On a linear path through 0, 2 and 6, p = 0.5 gives d = 3,
        // k = 2, frac = 0.25 and g = 1.25: a quarter into segment 1, which is 3.
        size_t k = static_cast<size_t>(std::upper_bound(m_distances.begin(), m_distances.end(), d) - m_distances.begin());
        // Rounding can bring d up to the total, where upper_bound returns the end.
        k = std::clamp<size_t>(k, 1, m_distances.size() - 1);
        float span = m_distances[k] - m_distances[k - 1];
        float frac = span > 0 ? (d - m_distances[k - 1]) / span : 0.f;
        float g = (static_cast<float>(k - 1) + frac) / static_cast<float>(samples);  // segments from the start
        segment = std::min(static_cast<size_t>(g), m_points.size() - 2);
        u = g - static_cast<float>(segment);
        position = PointAt(segment, u);
    }
    m_transform->SetPosition(position);
    if (m_orient) {
        Vector3 dir = TangentAt(segment, u);
        if (m_loopType == LoopType::Yoyo && (loop & 1)) dir = -dir;  // facing the way it travels
        m_transform->SetRight(dir);
    }
}

}  // namespace engine::detail
