// The keys, mouse buttons and gamepad controls the engine's input knows, independent of SDL.
#pragma once

namespace engine {

// Each value is an index into InputSystem's keys_ array, which is sized by Count, so Count must
// stay last. None takes slot 0, and an index outside the array reads as not pressed.
enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The values index mouse_, and Count is written by hand here: a fourth button needs Count = 4 or
// it falls outside the array.
enum class MouseButton { Left = 0, Right = 1, Middle = 2, Count = 3 };

// Count sizes the axes_ array, so new axes go before it.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class GamepadButton {
    South,  // A / cross: submit
    East,   // B / circle: cancel
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

}  // namespace engine
