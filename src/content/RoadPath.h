// A road's centre line: a smooth curve through a few authored control points, sampled into
// short straight pieces and measured by distance along the road.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace content {

class RoadPath {
public:
    // Catmull-Rom through the control points (on the ground plane, y is taken as given),
    // sampled every `step` metres or finer. Fewer than two points make an empty path.
    RoadPath(const std::vector<engine::Vector3>& controlPoints, float step = 4.f);

    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    const std::vector<engine::Vector3>& samples() const { return samples_; }
    // Point, unit tangent and unit right-hand normal at a distance along the road (clamped).
    engine::Vector3 PointAt(float distance) const;
    engine::Vector3 TangentAt(float distance) const;
    engine::Vector3 RightAt(float distance) const;
    // Heading (yaw, degrees) of the road at a distance: 0 along +Z, 90 along +X.
    float YawAt(float distance) const;
    // Distance along the road of the sample nearest to a point.
    float NearestDistance(const engine::Vector3& point) const;
    // Points every `spacing` metres from start to end (the end included).
    std::vector<engine::Vector3> Resample(float spacing) const;

private:
    size_t SegmentAt(float distance) const;
    std::vector<engine::Vector3> samples_;
    std::vector<float> cumulative_;
};

}  // namespace content
