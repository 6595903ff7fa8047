// Fills the active player vehicle's driving input every frame from the controls of the
// chosen mode (touch buttons, tilt, steering wheel, joystick), the keyboard and the gamepad:
// W/Up or the right trigger gas; S/Down, Space or the left trigger brake; A/D, Left/Right or
// the left stick steer. In automatic, a fresh brake press at rest selects reverse, where the
// pedals swap, and a fresh gas press at rest goes back to drive. C changes the camera mode,
// H sounds the horn while held, Q/E or the shoulder buttons the indicators, Escape pauses. While the game's cruise
// flag is on, throttle is the cruise rule's value instead of the gas pedal. While the game
// forces the brake pedal down (the pause), the bus is held braked and keeps its gear.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/DriveInput.h"

namespace vehicle {

class InputSource;
class PedalButton;
class SteeringButtons;
class SteeringWheelControl;
class JoystickControl;
class DrivingCamera;
class VehicleController;

class DrivingControls : public engine::Component {
public:
    engine::Ref<PedalButton> gasPedal;
    engine::Ref<PedalButton> gradualGasPedal;
    engine::Ref<PedalButton> brakePedal;
    engine::Ref<SteeringButtons> steeringButtons;
    engine::Ref<SteeringWheelControl> steeringWheel;
    engine::Ref<JoystickControl> joystick;
    engine::Ref<DrivingCamera> drivingCamera;
    InputSource* input = nullptr;  // null: the engine's input

    // Read every frame; the game ties them to its stored cruise flag and target speed.
    std::function<bool()> cruiseEnabled;
    std::function<float()> cruiseTarget;
    std::function<void(bool)> onHorn;
    std::function<void()> onPause;

    // The input of the last frame.
    const DriveInput& last() const { return last_; }
    // Works out and hands over this frame's input (Update calls it).
    DriveInput Poll(VehicleController& v, float dt);
    void Update() override;

private:
    DriveInput last_;
    bool gasWasDown_ = false;
    bool brakeWasDown_ = false;
};

}  // namespace vehicle
