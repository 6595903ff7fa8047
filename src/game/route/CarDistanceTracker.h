// On every bus: the remaining route length, shown once a path point is reached after the
// first door close.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class CarDistanceTracker : public engine::Component {
public:
    std::vector<engine::Transform*> waypoints;
    int currentWaypoint = 0;
    float remainingDistance = 0;

    void Start() override;
    void Update() override;
    // Sum of the straight pieces from the next path point to the last one.
    float GetRemainingDistance() const;
};

}  // namespace game
