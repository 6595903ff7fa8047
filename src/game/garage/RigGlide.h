// Glides its object from wherever it stands to a goal position over a fixed time with an
// ease-in-out, so a showroom move started mid-way through another never jumps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RigGlide : public engine::Component {
public:
    float seconds = 0.6f;
    void GlideTo(const engine::Vector3& goal);
    const engine::Vector3& goal() const { return goal_; }
    bool moving() const { return elapsed_ < seconds; }
    void Update() override;

private:
    engine::Vector3 from_{0, 0, 0}, goal_{0, 0, 0};
    float elapsed_ = 1e9f;
};

}  // namespace game
