// The engine system that gathers the player's input. Window events (SDL) and injected events
// (tests, the autopilot) go into one queue that BeginFrame applies at the start of the frame,
// so every component reads the same state for the whole frame. The static Input facade reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

class InputSystem : public RuntimeSystem {
public:
    // Source id of the mouse when it stands in for a touch; injected fingers may use any other.
    static constexpr int64_t kMouseSource = -1;

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The live input system, or null when none exists.
    static InputSystem* Current() { return current_; }

    // One SDL_Event from the window (engine::Window::SetEventListener hands these over).
    void HandleSdlEvent(const void* sdlEvent);

    // Injection: the same effect as the device event, applied at the next BeginFrame.
    void InjectTouchDown(int64_t source, const Vector2& position);
    void InjectTouchMove(int64_t source, const Vector2& position);
    void InjectTouchUp(int64_t source, const Vector2& position);
    void InjectMouseMove(const Vector2& position);
    void InjectMouseButton(MouseButton button, bool down);
    void InjectWheel(const Vector2& delta);
    void InjectKey(KeyCode key, bool down);
    void InjectText(const std::string& utf8);
    void InjectGamepadAxis(GamepadAxis axis, float value);
    void InjectGamepadButton(GamepadButton button, bool down);
    // An accelerometer reading in g (a device lying flat reads (0, 0, -1)).
    void InjectAcceleration(const Vector3& g);
    // Whether the left mouse button acts as one touch (the desktop default).
    void SetMouseActsAsTouch(bool value) { mouseAsTouch_ = value; }
    // Scale from window coordinates to drawable pixels (high-DPI screens).
    void SetPixelScale(const Vector2& scale) { pixelScale_ = scale; }

    void BeginFrame() override;

    // Shakes every connected gamepad: low- and high-frequency motor strength (0..1) for a time.
    // The last request is kept, so a run without a gamepad can still tell what was asked.
    struct RumbleRequest {
        float low = 0, high = 0, seconds = 0;
    };
    void Rumble(float low, float high, float seconds);
    const RumbleRequest& lastRumble() const { return lastRumble_; }
    uint64_t rumbleCount() const { return rumbleCount_; }

    // Frame state, read through Input.
    const std::vector<Touch>& touches() const { return touches_; }
    bool key(KeyCode k) const { return Flag(keys_, static_cast<int>(k)).held; }
    bool keyDown(KeyCode k) const { return Flag(keys_, static_cast<int>(k)).down; }
    bool keyUp(KeyCode k) const { return Flag(keys_, static_cast<int>(k)).up; }
    bool mouseButton(MouseButton b) const { return Flag(mouse_, static_cast<int>(b)).held; }
    bool mouseButtonDown(MouseButton b) const { return Flag(mouse_, static_cast<int>(b)).down; }
    bool mouseButtonUp(MouseButton b) const { return Flag(mouse_, static_cast<int>(b)).up; }
    bool gamepadButton(GamepadButton b) const { return Flag(pad_, static_cast<int>(b)).held; }
    bool gamepadButtonDown(GamepadButton b) const { return Flag(pad_, static_cast<int>(b)).down; }
    bool gamepadButtonUp(GamepadButton b) const { return Flag(pad_, static_cast<int>(b)).up; }
    float gamepadAxis(GamepadAxis a) const;
    const Vector2& mousePosition() const { return mousePosition_; }
    const Vector2& mouseDelta() const { return mouseDelta_; }
    const Vector2& wheelDelta() const { return wheel_; }
    const std::string& text() const { return text_; }
    bool hasAccelerometer() const { return hasAccelerometer_; }
    bool gamepadConnected() const { return !controllers_.empty(); }
    Vector3 acceleration() const;

private:
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        MouseMove,
        MouseButton,
        Wheel,
        Key,
        Text,
        Axis,
        Pad,
        Accel
    };
    struct Event {
        Kind kind;
        int64_t source = 0;
        int code = 0;
        bool down = false;
        Vector3 value{0, 0, 0};
        std::string text;
    };
    struct ButtonFlags {
        bool held = false, down = false, up = false;
    };
    template <size_t N>
    static ButtonFlags Flag(const std::array<ButtonFlags, N>& a, int i) {
        return i >= 0 && static_cast<size_t>(i) < N ? a[static_cast<size_t>(i)] : ButtonFlags{};
    }
    template <size_t N>
    static void Press(std::array<ButtonFlags, N>& a, int i, bool down);
    void Push(Event e) { queue_.push_back(std::move(e)); }
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const Event& e);
    Touch* FindTouch(int64_t source);
    int FreeFingerId() const;
    void OpenSdlDevices();
    // HandleSdlEvent's steps: mouse, wheel and fingers; gamepads; a lost focus.
    void HandleSdlPointer(const SDL_Event& e);
    void HandleSdlGamepad(const SDL_Event& e);
    void ReleaseKeysAndButtons();

    static inline InputSystem* current_ = nullptr;

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<int64_t> touchSources_;     // parallel to touches_
    std::vector<Vector2> touchFrameStart_;  // position at the start of the frame, parallel to touches_
    std::array<ButtonFlags, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<ButtonFlags, static_cast<size_t>(MouseButton::Count)> mouse_{};
    std::array<ButtonFlags, static_cast<size_t>(GamepadButton::Count)> pad_{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    Vector2 mousePosition_{0, 0};
    Vector2 mouseDelta_{0, 0};
    Vector2 wheel_{0, 0};
    Vector2 pixelScale_{1, 1};
    std::string text_;
    Vector3 accel_{0, 0, -1};
    bool hasAccelerometer_ = false;
    bool mouseAsTouch_ = true;
    bool sdlDevicesOpened_ = false;
    std::vector<void*> controllers_;
    std::vector<void*> sensors_;
    RumbleRequest lastRumble_;
    uint64_t rumbleCount_ = 0;
};

}  // namespace engine
