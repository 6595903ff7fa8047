// What the driving controls ask of the vehicle each frame. Throttle below zero (cruise
// control above its target) eases off and brakes gently; it never selects reverse.
#pragma once

namespace vehicle {

struct DriveInput {
    float throttle = 0;   // -1..1
    float brake = 0;      // 0..1
    float steer = 0;      // -1 (left) .. 1 (right)
    float handbrake = 0;  // 0..1
};

}  // namespace vehicle
