// Steering from the phone's tilt: the sideways pull of gravity, scaled by the tilt
// sensitivity, with a neutral zone so a phone held level coasts straight.
#pragma once

#include "engine/core/Math.h"

namespace vehicle {

class TiltSteering {
public:
    static constexpr float kNeutralZone = 0.05f;  // g
    // -1..1 from the device's gravity reading (x is the sideways axis).
    static float Steer(const engine::Vector3& gravity, float sensitivity);
};

}  // namespace vehicle
