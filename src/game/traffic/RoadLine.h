// A road's centre line as the traffic sees it: points on the ground measured by distance, so
// a lane position (distance along, offset to the right) becomes a place in the world and a
// place in the world (the player's bus) becomes a lane position.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace game {

class RoadLine {
public:
    RoadLine() = default;
    explicit RoadLine(std::vector<engine::Vector3> points);

    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    bool empty() const { return points_.size() < 2; }
    // The point `lateral` metres right of the centre line at a distance along it (clamped).
    engine::Vector3 PointAt(float distance, float lateral = 0) const;
    // Unit direction of the road at a distance, on the ground.
    engine::Vector3 TangentAt(float distance) const;

    struct Placement {
        float distance = 0;  // along the road
        float lateral = 0;   // metres right of the centre line
    };
    // Where a world point lies in road terms; `hint` is the piece found last time (kept up
    // to date), so a point that moves a little each step is found without a full search.
    Placement Project(const engine::Vector3& p, size_t* hint = nullptr) const;

private:
    size_t PieceAt(float distance) const;
    std::vector<engine::Vector3> points_;
    std::vector<float> cumulative_;
};

}  // namespace game
