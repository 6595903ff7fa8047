/*
 * Looks up the vehicle package's steering mode for a stored option in a fixed table.
 * SteeringOptionFor falls back silently, while ApplySteeringOption also logs the bad value and
 * writes the mode into the shared vehicle settings.
 */
#include "game/settings/SteeringOption.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {
using vehicle::MobileController;
// A row's position is the stored value, so reordering rows changes what existing saves select: 2
// gives Gyro.
constexpr SteeringOption kOptions[kSteeringOptionCount] = {
    {MobileController::SteeringWheel, SteeringSlider::SteeringWheel},
    {MobileController::TouchScreen, SteeringSlider::Buttons},
    {MobileController::Gyro, SteeringSlider::Tilt},
    {MobileController::Joystick, SteeringSlider::None},
};

bool InTable(int option) {
    return option >= 0 && option < kSteeringOptionCount;
}
}  // namespace

SteeringOption SteeringOptionFor(int storedOption) {
    return kOptions[InTable(storedOption) ? storedOption : kDefaultSteeringOption];
}

vehicle::MobileController ApplySteeringOption(int storedOption) {
    if (!InTable(storedOption))
        engine::Log::Error("stored SettingCarControll " + std::to_string(storedOption) +
                           " is not a steering option; using touch buttons");
    const vehicle::MobileController mode = SteeringOptionFor(storedOption).mode;
    vehicle::VehicleSettings::Instance().mobileController = mode;
    return mode;
}

}  // namespace game
