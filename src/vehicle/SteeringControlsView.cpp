/*
 * Compares the settings' mode with the one last shown and switches the controls only when they
 * differ. References that resolve to no object are skipped, so a layout may lack some controls.
 */
#include "vehicle/SteeringControlsView.h"

#include "engine/core/GameObject.h"
#include "vehicle/SteeringButtons.h"

namespace vehicle {

void SteeringControlsView::Show(MobileController mode) {
    shown_ = mode;
    const bool touch = mode == MobileController::TouchScreen;
    for (const auto& button : buttons)
        if (engine::GameObject* o = button.Get()) o->SetActive(touch);
    // Both held flags are cleared here, or a finger down during the switch would keep the steering
    // pulled to its side.
    if (!touch)
        if (SteeringButtons* steering = buttonSteering.Get()) {
            steering->SetLeft(false);
            steering->SetRight(false);
        }
    if (engine::GameObject* o = wheel.Get()) o->SetActive(mode == MobileController::SteeringWheel);
    if (engine::GameObject* o = joystick.Get()) o->SetActive(mode == MobileController::Joystick);
    for (const auto& part : tilt)
        if (engine::GameObject* o = part.Get()) o->SetActive(mode == MobileController::Gyro);
}

void SteeringControlsView::Update() {
    const MobileController mode = VehicleSettings::Instance().mobileController;
    if (shown_ != mode) Show(mode);
}

}  // namespace vehicle
