#pragma once
// Moves a transform through a list of points at constant speed along the path, optionally
// turning its x axis along the direction of travel.

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/detail/TweenCore.h"

#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

class PathTween final : public TweenCore {
public:
    /// The path starts at the transform's position when the tween starts and runs through
    /// `points` (world positions; offsets from the start with SetRelative).
    PathTween(Transform& transform, std::vector<Vector3> points, float duration, PathType type, bool orient);

protected:
    void CaptureStart() override;
    void Render(int loop, double local, bool callbacks) override;

private:
    static constexpr int kCurveSamples = 16;  // arc-length samples per curved segment

    Vector3 PointAt(size_t segment, float u) const;
    Vector3 TangentAt(size_t segment, float u) const;
    void ControlPoints(size_t segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;

    Transform* m_transform;
    std::vector<Vector3> m_points;    // the start, then the given points
    std::vector<float> m_distances;   // path length at each sample, from 0
    PathType m_type;
    bool m_orient;
};

}  // namespace engine::detail
