// The stored steering option selects the vehicle package's mode through one table.
#include <gtest/gtest.h>

#include "game/settings/SteeringOption.h"
#include "support/LogCapture.h"

using game::SteeringSlider;
using vehicle::MobileController;

// Runs stored numbers through the lookup and through the call that applies them, and expects both
// to agree. Options 0 to 3 each have their own mode, while 4 and -1 fall back to the touch buttons
// and log one error.
TEST(SteeringOption, StoredOptionsSelectThePackagesModesAndOutsideValuesTheButtons) {
    struct Case {
        int stored;
        MobileController mode;
        SteeringSlider slider;
        size_t errors;
    };
    const Case cases[] = {
        {0, MobileController::SteeringWheel, SteeringSlider::SteeringWheel, 0},
        {1, MobileController::TouchScreen, SteeringSlider::Buttons, 0},
        {2, MobileController::Gyro, SteeringSlider::Tilt, 0},
        {3, MobileController::Joystick, SteeringSlider::None, 0},
        {4, MobileController::TouchScreen, SteeringSlider::Buttons, 1},
        {-1, MobileController::TouchScreen, SteeringSlider::Buttons, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const game::SteeringOption option = game::SteeringOptionFor(c.stored);
        EXPECT_EQ(option.mode, c.mode);
        EXPECT_EQ(option.slider, c.slider);
        // Starts from a known mode, so the check below sees what this call wrote and not what the
        // previous case left.
        vehicle::VehicleSettings::Instance().mobileController = MobileController::Gyro;
        // Created after the plain lookup above, so only errors logged while applying are counted.
        testing_support::LogCapture log;
        EXPECT_EQ(game::ApplySteeringOption(c.stored), c.mode);
        EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController, c.mode);
        EXPECT_EQ(log.errors.size(), c.errors);
    }
    vehicle::VehicleSettings::Instance().Reset();
}
