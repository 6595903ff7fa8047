/*
 * Hands each query straight to the engine's static input module and keeps no state of its own, so
 * one shared adapter can serve every caller of Engine().
 */
#include "vehicle/InputSource.h"

#include "engine/input/Input.h"

namespace vehicle {

namespace {
class EngineInput : public InputSource {
public:
    bool Key(engine::KeyCode k) const override { return engine::Input::GetKey(k); }
    bool KeyDown(engine::KeyCode k) const override { return engine::Input::GetKeyDown(k); }
    bool KeyUp(engine::KeyCode k) const override { return engine::Input::GetKeyUp(k); }
    float GamepadAxis(engine::GamepadAxis a) const override { return engine::Input::GetGamepadAxis(a); }
    engine::Vector3 Acceleration() const override { return engine::Input::acceleration(); }
    bool HasTiltReading() const override { return engine::Input::accelerometerAvailable(); }
    bool GamepadConnected() const override { return engine::Input::gamepadConnected(); }
    bool GamepadButtonDown(engine::GamepadButton b) const override { return engine::Input::GetGamepadButtonDown(b); }
};
}  // namespace

InputSource& InputSource::Engine() {
    // Built on the first call and kept until the program exits, so callers use the reference
    // without owning or deleting it.
    static EngineInput input;
    return input;
}

}  // namespace vehicle
