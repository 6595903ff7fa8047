// The steering options as the player stores them (`SettingCarControll`) and what each one
// selects in the vehicle package, whose own numbering differs: the settings screen lists
// steering wheel, touch buttons, tilt, joystick; the package counts touch buttons 0, tilt 1,
// steering wheel 2, joystick 3. Every place that applies the stored option goes through here.
#pragma once

#include "vehicle/VehicleSettings.h"

namespace game {

// Which sensitivity slider of the settings screen an option adjusts.
enum class SteeringSlider { SteeringWheel, Buttons, Tilt, None };

struct SteeringOption {
    vehicle::MobileController mode;  // the package's mode
    SteeringSlider slider;
};

inline constexpr int kSteeringOptionCount = 4;
inline constexpr int kDefaultSteeringOption = 1;  // touch buttons, as a fresh install stores

// The option stored as `storedOption`; a value outside the table reads as the default.
SteeringOption SteeringOptionFor(int storedOption);
// Sets the package's mode for the stored option and returns it.
vehicle::MobileController ApplySteeringOption(int storedOption);

}  // namespace game
