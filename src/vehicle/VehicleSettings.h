// The package-wide mobile-control settings the settings screen writes: control mode,
// steering sensitivities, tilt sensitivity, the automatic-gearbox switch, the speed unit and
// the list of wheel models the customization screens can fit. One instance for the process.
#pragma once

#include <string>
#include <vector>

namespace vehicle {

// The package's own numbering of the steering modes.
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
enum class SpeedUnit { KMH, MPH };

class VehicleSettings {
public:
    static VehicleSettings& Instance();
    // The settings always exist; kept for callers that test before use.
    static bool Exists() { return true; }

    MobileController mobileController = MobileController::TouchScreen;
    float UIButtonSensitivity = 3.f;  // how fast button steering moves toward full lock
    float UIButtonGravity = 5.f;      // how fast button steering returns to centre
    float gyroSensitivity = 2.5f;
    bool useAutomaticGear = true;
    SpeedUnit units = SpeedUnit::KMH;
    // Template names of the wheel models the customization can fit, by index.
    std::vector<std::string> changableWheels;

    // Sets the mode by its number; values outside 0..3 change nothing. True when set.
    bool SetMobileController(int mode);
    // Wheel template by index, empty when out of range.
    std::string ChangableWheel(int index) const;
    // km/h converted to the current unit.
    float FromKmh(float kmh) const { return units == SpeedUnit::MPH ? kmh * 0.621371f : kmh; }
    // Back to the defaults (tests).
    void Reset();
};

}  // namespace vehicle
