// The rain: a cloud of falling streaks kept around the camera that watches it, so it rains
// wherever the bus goes without simulating a whole sky of drops.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class RainFall : public engine::Component {
public:
    std::vector<engine::Transform*> streaks;  // children, spread in a box around the origin
    float radius = 25.f;                      // half-size of the box, metres
    float height = 18.f;
    float fallSpeed = 22.f;  // metres per second

    void LateUpdate() override;
};

}  // namespace game
