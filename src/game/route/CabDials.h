// What the cab's instruments show, worked out apart from the meshes that show it: the
// speedometer needle's angle, the gear in the dashboard's window, the steering wheel's turn
// following the steering input, and the wipers' stroke.
#pragma once

#include <string>

#include "vehicle/Gearbox.h"

namespace game {

// The speedometer's sweep: 0 at the needle's rest, kSweep at the dial's top figure; a
// clockwise angle in degrees from the rest. Reversing shows the speed as forward does; past
// the top the needle stays on its stop.
struct Speedometer {
    static constexpr float kSweep = 240.f;
    float top = 140.f;  // the dial's last figure, in the speed unit shown
    float NeedleDegrees(float speed) const;
};

// "N" in neutral, "R" in reverse, else "D" with the automatic gearbox and the gear's number
// (from 1) when the driver changes gear.
std::string CabGearLabel(const vehicle::Gearbox& box);

// The steering wheel follows the steering input (-1 full left .. 1 full right) to its lock,
// turning no faster than a driver's hands do, so a tapped steering button shows as a short turn.
class SteeringWheelTurn {
public:
    static constexpr float kLockDegrees = 180.f;  // from centre to either lock
    static constexpr float kRate = 540.f;         // degrees a second
    // Moves on by `dt` toward the input; returns the wheel's angle, positive to the right.
    float Update(float steer, float dt);
    float degrees() const { return degrees_; }

private:
    float degrees_ = 0;
};

// The wipers' stroke: while switched on they sweep up and back every kPeriod seconds; switched
// off, a blade finishes its stroke and parks, as a real wiper motor does.
class WiperSweep {
public:
    static constexpr float kPeriod = 1.4f;  // one sweep up and back, as the wiper sound is timed
    // Moves on by `dt`; returns the blade's travel from its park, 0 (parked) .. 1 (far end).
    float Update(bool on, float dt);
    float travel() const;
    bool parked() const { return phase_ == 0.f; }

private:
    float phase_ = 0;  // 0 .. 2: up the glass, then back down
};

}  // namespace game
