// Steering from the phone's tilt: the sideways pull of gravity, scaled by the tilt
// sensitivity, with a neutral zone so a phone held level coasts straight.
//
// A player rarely holds the phone level, so the lean that means "straight ahead" is taken
// from the device (Calibrate: at the route's start and on the recentre control) and the
// steering is read from the lean past it, the dead zone measured from there.
#pragma once

#include "engine/core/Math.h"

namespace vehicle {

class TiltSteering {
public:
    static constexpr float kNeutralZone = 0.05f;  // g, about 2.9 degrees of lean
    // -1..1 from the device's gravity reading (x is the sideways axis), level as neutral.
    static float Steer(const engine::Vector3& gravity, float sensitivity);
    // The device's lean about its long axis, degrees, positive to the right; nothing from a
    // reading that is no gravity (a missing sensor's zeros, a broken value).
    static bool LeanDegrees(const engine::Vector3& gravity, float& degrees);

    // Takes the device's lean now as straight ahead; a reading that is no gravity keeps the
    // neutral there was. True when taken.
    bool Calibrate(const engine::Vector3& gravity);
    float neutralDegrees() const { return neutral_; }
    // The lean past the neutral, degrees (0 for a reading that is no gravity).
    float LeanFromNeutral(const engine::Vector3& gravity) const;
    // -1..1 from the lean past the neutral, with the dead zone around it.
    float SteerFromNeutral(const engine::Vector3& gravity, float sensitivity) const;

private:
    // The dead zone and the scale shared by both readings, on the sideways pull in g.
    static float Shape(float sideways, float sensitivity);
    float neutral_ = 0;
};

}  // namespace vehicle
