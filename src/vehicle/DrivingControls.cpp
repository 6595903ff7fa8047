#include "vehicle/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "vehicle/CruiseControl.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/InputSource.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/PedalButton.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/SteeringButtons.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TiltSteering.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace vehicle {

namespace {
// Compares by size but keeps the sign: 0.5 against -1 gives -1. On a tie the first value stays.
float Bigger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}
}  // namespace

const InputSource& DrivingControls::Input() const {
    return input ? *input : InputSource::Engine();
}

void DrivingControls::Start() {
    // The way the player holds the device as the route starts is straight ahead; a sensor
    // whose first reading has not come yet is calibrated by that first reading.
    if (Input().HasTiltReading()) RecentreTilt();
}

void DrivingControls::RecentreTilt() {
    tiltCalibrated_ = tilt_.Calibrate(Input().Acceleration()) || tiltCalibrated_;
}

void DrivingControls::Update() {
    if (VehicleController* v = PlayerVehicles::Active()) v->SetInput(Poll(*v, engine::Time::deltaTime()));
}

// In steps: the player's pedals and steering from every control, the bus's input from them
// (direction, the game's hold, cruise, assists), then the keys that act at once.
DriveInput DrivingControls::Poll(VehicleController& v, float) {
    const Pedals p = ReadPedals();
    DriveInput out = BusInput(v, p);
    HandleKeys(v);
    last_ = out;
    return out;
}

DrivingControls::Pedals DrivingControls::ReadPedals() {
    using engine::KeyCode;
    const InputSource& in = Input();
    const VehicleSettings& s = VehicleSettings::Instance();
    Pedals p;
    if (PedalButton* b = gasPedal.Get(); b && b->isActiveAndEnabled()) p.gas = std::max(p.gas, b->value());
    if (PedalButton* b = gradualGasPedal.Get(); b && b->isActiveAndEnabled()) p.gas = std::max(p.gas, b->value());
    if (PedalButton* b = brakePedal.Get(); b && b->isActiveAndEnabled()) p.brake = std::max(p.brake, b->value());
    switch (s.mobileController) {
        case MobileController::TouchScreen:
            if (SteeringButtons* b = steeringButtons.Get()) p.steer = b->value();
            break;
        case MobileController::Gyro:
            break;  // below, once the gamepad has been heard
        case MobileController::SteeringWheel:
            if (SteeringWheelControl* w = steeringWheel.Get()) p.steer = w->value();
            break;
        case MobileController::Joystick:
            if (JoystickControl* j = joystick.Get()) {
                const engine::Vector2 k = j->value();
                p.steer = k.x;
                p.gas = std::max(p.gas, std::max(0.f, k.y));
                p.brake = std::max(p.brake, std::max(0.f, -k.y));
            }
            break;
    }

    // Keyboard and gamepad, whichever is pressed harder.
    if (in.Key(keys.gas) || in.Key(KeyCode::UpArrow)) p.gas = 1;
    if (in.Key(keys.brake) || in.Key(KeyCode::DownArrow) || in.Key(KeyCode::Space)) p.brake = 1;
    float keySteer = 0;
    if (in.Key(keys.left) || in.Key(KeyCode::LeftArrow)) keySteer -= 1;
    if (in.Key(keys.right) || in.Key(KeyCode::RightArrow)) keySteer += 1;
    p.steer = Bigger(p.steer, keySteer);
    p.gas = std::max(p.gas, std::clamp(in.GamepadAxis(engine::GamepadAxis::TriggerRight), 0.f, 1.f));
    p.brake = std::max(p.brake, std::clamp(in.GamepadAxis(engine::GamepadAxis::TriggerLeft), 0.f, 1.f));
    float stick = in.GamepadAxis(engine::GamepadAxis::LeftX);
    if (!std::isfinite(stick) || std::abs(stick) < 0.1f) stick = 0;
    // Tilt only while no gamepad is there: a phone in a holder beside a gamepad leans as it
    // likes, and its lean must not pull against the stick (or steer while the stick rests).
    tiltInUse_ = s.mobileController == MobileController::Gyro && !in.GamepadConnected() && stick == 0;
    if (!tiltCalibrated_ && in.HasTiltReading()) RecentreTilt();
    tiltLean_ = tilt_.LeanFromNeutral(in.Acceleration());
    tiltSteer_ = tiltInUse_ ? tilt_.SteerFromNeutral(in.Acceleration(), s.gyroSensitivity) : 0.f;
    p.steer = Bigger(p.steer, tiltSteer_);
    p.steer = std::clamp(Bigger(p.steer, stick), -1.f, 1.f);
    return p;
}

DriveInput DrivingControls::BusInput(VehicleController& v, const Pedals& p) {
    // A brake the game forces down holds the bus: it brakes in every gear, passes no throttle
    // (pedals, keys or cruise) and is no press, so it never picks a direction.
    const PedalButton* brakeButton = brakePedal.Get();
    const bool heldByGame = brakeButton && brakeButton->forcePressed();

    // Reverse in automatic: a fresh press at rest changes direction; held pedals never do.
    const bool gasDown = p.gas > 0.05f, brakeDown = p.brake > 0.05f;
    Gearbox& box = v.gearbox();
    const bool atRest = std::abs(v.speedKmh()) < 1.f;
    if (box.mode() == GearboxMode::Automatic && !heldByGame) {
        const bool reversing = box.targetGear() < 0;
        if (!reversing && atRest && brakeDown && !brakeWasDown_ && !gasDown)
            box.StartGearChange(-1);
        else if (reversing && atRest && gasDown && !gasWasDown_ && !brakeDown)
            box.StartGearChange(0);
    }
    // A pedal already down when the hold ends is not a fresh press.
    gasWasDown_ = gasDown || heldByGame;
    brakeWasDown_ = brakeDown || heldByGame;
    DriveInput out;
    if (heldByGame) {
        out.throttle = 0;
        out.brake = 1;
    } else if (box.mode() == GearboxMode::Automatic && box.targetGear() < 0) {
        out.throttle = p.brake;
        out.brake = p.gas;
    } else {
        out.throttle = p.gas;
        out.brake = p.brake;
    }
    out.steer = p.steer;
    if (!heldByGame && cruiseEnabled && cruiseEnabled() && box.targetGear() >= 0)
        out.throttle = CruiseControl::Throttle(cruiseTarget ? cruiseTarget() : 0.f, v.speed());
    if (!heldByGame && assist) assist(out, v);
    return out;
}

void DrivingControls::HandleKeys(VehicleController& v) {
    using engine::KeyCode;
    const InputSource& in = Input();
    if (in.KeyDown(KeyCode::C))
        if (DrivingCamera* cam = drivingCamera.Get()) cam->NextCamera();
    if (onHorn) {
        if (in.KeyDown(KeyCode::H)) onHorn(true);
        if (in.KeyUp(KeyCode::H)) onHorn(false);
    }
    if (in.KeyDown(KeyCode::Q) || in.GamepadButtonDown(engine::GamepadButton::LeftShoulder))
        v.indicators().Toggle(IndicatorState::Left);
    if (in.KeyDown(KeyCode::E) || in.GamepadButtonDown(engine::GamepadButton::RightShoulder))
        v.indicators().Toggle(IndicatorState::Right);
    if (in.KeyDown(KeyCode::Escape) && onPause) onPause();
}

}  // namespace vehicle
