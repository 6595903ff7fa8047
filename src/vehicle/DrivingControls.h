// Fills the active player vehicle's driving input every frame from the controls of the
// chosen mode (touch buttons, tilt, steering wheel, joystick), the keyboard and the gamepad:
// W/Up or the right trigger gas; S/Down, Space or the left trigger brake; A/D, Left/Right or
// the left stick steer (W, S, A and D as the player's key bindings have them). Tilt steers
// from the lean taken as neutral at the start (or at the sensor's first reading, if none had
// come by then) and on RecentreTilt; while a gamepad is plugged
// in or its stick is pushed, the gamepad steers and the tilt does not. The game's assists
// (lane keeping, the speed hold) adjust the input last. In automatic, a fresh brake press at rest selects reverse, where the
// pedals swap, and a fresh gas press at rest goes back to drive. C changes the camera mode,
// H sounds the horn while held, Q/E or the shoulder buttons the indicators, Escape pauses. While the game's cruise
// flag is on, throttle is the cruise rule's value instead of the gas pedal. While the game
// forces the brake pedal down (the pause), the bus is held braked and keeps its gear.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/DriveInput.h"
#include "vehicle/KeyBindings.h"
#include "vehicle/TiltSteering.h"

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
    // The game's assists, given this frame's input to adjust; none by default.
    std::function<void(DriveInput&, const VehicleController&)> assist;
    KeyBindings keys;

    // Takes the device's lean now as straight ahead for tilt steering.
    void RecentreTilt();
    const TiltSteering& tilt() const { return tilt_; }
    // The tilt's steering of the last frame, -1..1, before keys, gamepad and assists; and
    // whether the tilt was listened to at all (tilt mode, no gamepad).
    float tiltSteer() const { return tiltSteer_; }
    // The device's lean from the neutral in the last frame, degrees.
    float tiltLean() const { return tiltLean_; }
    bool tiltInUse() const { return tiltInUse_; }

    // The input of the last frame.
    const DriveInput& last() const { return last_; }
    // Works out and hands over this frame's input (Update calls it).
    DriveInput Poll(VehicleController& v, float dt);
    void Start() override;
    void Update() override;

private:
    // The player's pedals and steering, every control together, before the bus's rules.
    struct Pedals {
        float gas = 0, brake = 0, steer = 0;
    };
    const InputSource& Input() const;
    Pedals ReadPedals();
    DriveInput BusInput(VehicleController& v, const Pedals& p);
    void HandleKeys(VehicleController& v);  // camera, horn, indicators, pause
    DriveInput last_;
    TiltSteering tilt_;
    float tiltSteer_ = 0;
    float tiltLean_ = 0;
    bool tiltCalibrated_ = false;
    bool tiltInUse_ = false;
    bool gasWasDown_ = false;
    bool brakeWasDown_ = false;
};

}  // namespace vehicle
