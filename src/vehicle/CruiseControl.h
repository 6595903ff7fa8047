// The cruise-control rule of the driving controls: while cruise is on, the throttle fed to
// the vehicle is the difference between target and current speed (same unit, gain 1),
// limited to [-1, 1], in place of the gas pedal.
#pragma once

namespace vehicle {

class CruiseControl {
public:
    static float Throttle(float targetSpeed, float currentSpeed);
};

}  // namespace vehicle
