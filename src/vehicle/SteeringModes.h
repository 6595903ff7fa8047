// The settings' steering options and the package's own numbering of its steering modes. The
// settings list them as steering wheel, touch buttons, tilt, joystick; the package numbers
// them touch buttons 0, tilt 1, steering wheel 2, joystick 3.
#pragma once

#include <optional>

#include "vehicle/VehicleSettings.h"

namespace vehicle {

// The package's mode for a stored steering option 0..3; nothing for any other value.
inline std::optional<MobileController> SteeringModeForOption(int option) {
    switch (option) {
        case 0:
            return MobileController::SteeringWheel;
        case 1:
            return MobileController::TouchScreen;
        case 2:
            return MobileController::Gyro;
        case 3:
            return MobileController::Joystick;
        default:
            return std::nullopt;
    }
}

}  // namespace vehicle
