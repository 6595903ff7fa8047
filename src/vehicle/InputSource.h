// Where the driving controls read keys, gamepad and tilt from: the engine's input by default,
// a scripted source in tests.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace vehicle {

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool Key(engine::KeyCode key) const = 0;
    virtual bool KeyDown(engine::KeyCode key) const = 0;
    virtual bool KeyUp(engine::KeyCode key) const = 0;
    // Sticks in [-1, 1], triggers in [0, 1].
    virtual float GamepadAxis(engine::GamepadAxis axis) const = 0;
    // Gravity in g as the device feels it (0, 0, -1 lying flat).
    virtual engine::Vector3 Acceleration() const = 0;
    // The device's motion sensor has given a reading (until then Acceleration is a stand-in).
    virtual bool HasTiltReading() const { return true; }
    // A gamepad is plugged in (its sticks then steer, never the device's tilt).
    virtual bool GamepadConnected() const { return false; }
    // A gamepad button went down this frame (sources without a gamepad have none).
    virtual bool GamepadButtonDown(engine::GamepadButton) const { return false; }

    // The engine's input module.
    static InputSource& Engine();
};

}  // namespace vehicle
