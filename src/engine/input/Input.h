// The static facade game code reads input through: touches, mouse, named axes, keys, gamepad
// and tilt for the current frame. Reads the live InputSystem; with none, everything is at rest.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    // Touches of this frame (the left mouse button counts as one on desktops).
    static int touchCount();
    // Touch by index in [0, touchCount()); a resting touch when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key went down this frame.
    static bool anyKeyDown();

    // Mouse buttons 0 left, 1 right, 2 middle; other numbers read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Window pixels, origin top-left.
    static Vector2 mousePosition();
    // Wheel movement this frame (y positive away from the player).
    static Vector2 mouseScrollDelta();

    // Named axes: "Mouse X", "Mouse Y" (mouse movement, y positive upward), "Mouse ScrollWheel",
    // "Horizontal", "Vertical" (arrows, WASD or the left stick). Unknown names read 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }

    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    // Sticks in [-1, 1] (y positive down, as the devices report it), triggers in [0, 1].
    static float GetGamepadAxis(GamepadAxis axis);

    // Gravity in g as the device feels it: the accelerometer where there is one, otherwise the
    // left gamepad stick tilting a virtual device lying flat (0, 0, -1 at rest).
    static Vector3 acceleration();
    static bool accelerometerAvailable();
    static bool gamepadConnected();
    // Shakes the connected gamepads (motor strengths 0..1) for `seconds`; nothing without any.
    static void Rumble(float low, float high, float seconds);

    // Text typed this frame (UTF-8), for text input fields.
    static std::string inputString();
};

}  // namespace engine
