/*
 * Turns SDL events and injected input into one input state that holds still for a whole frame. SDL
 * events are translated to engine codes and drawable pixels, then queued through the same Inject
 * calls that tests use, so both sources obey the same rules. BeginFrame clears the per-frame edges
 * and deltas, then hands the queue to Apply in order until an event reports that it must wait.
 * Readers therefore see nothing of an Inject call before the next BeginFrame. Touches live in
 * three parallel vectors that must grow and shrink together.
 */
#include "engine/input/InputSystem.h"

#include "engine/platform/Application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Stick values with a magnitude below this read as 0 in gamepadAxis, which hides the drift of a
// resting stick.
constexpr float kStickDeadZone = 0.15f;
// In m/s², the unit of SDL accelerometer readings; dividing by it gives g.
constexpr float kStandardGravity = 9.80665f;

// Maps by keycode, so a letter follows the keyboard layout and not the physical position of the
// key. The three range cases add an offset to the first code, so KeyCode must keep A to Z, Alpha0
// to Alpha9 and F1 to F12 consecutive and in order: SDLK_c is SDLK_a + 2 and becomes A + 2. Other
// keys give None, which HandleSdlEvent drops.
KeyCode FromSdlKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Gives -1 for buttons beyond these three, such as the side buttons; the caller must test for it
// before casting to MouseButton.
int FromSdlButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return static_cast<int>(MouseButton::Left);
        case SDL_BUTTON_RIGHT:
            return static_cast<int>(MouseButton::Right);
        case SDL_BUTTON_MIDDLE:
            return static_cast<int>(MouseButton::Middle);
        default:
            return -1;
    }
}

// SDL names the face buttons by letter while GamepadButton names them by position, so A, the
// lowest one, becomes South. Gives -1 for a button the engine has no code for.
int FromSdlPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return static_cast<int>(GamepadButton::South);
        case SDL_CONTROLLER_BUTTON_B:
            return static_cast<int>(GamepadButton::East);
        case SDL_CONTROLLER_BUTTON_X:
            return static_cast<int>(GamepadButton::West);
        case SDL_CONTROLLER_BUTTON_Y:
            return static_cast<int>(GamepadButton::North);
        case SDL_CONTROLLER_BUTTON_BACK:
            return static_cast<int>(GamepadButton::Back);
        case SDL_CONTROLLER_BUTTON_START:
            return static_cast<int>(GamepadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return static_cast<int>(GamepadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return static_cast<int>(GamepadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return static_cast<int>(GamepadButton::LeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return static_cast<int>(GamepadButton::RightStick);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return static_cast<int>(GamepadButton::DPadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return static_cast<int>(GamepadButton::DPadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return static_cast<int>(GamepadButton::DPadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return static_cast<int>(GamepadButton::DPadRight);
        default:
            return -1;
    }
}

// Gives -1 for an unknown axis, which the caller drops before it could become an index into axes_.
int FromSdlAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return static_cast<int>(GamepadAxis::LeftX);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return static_cast<int>(GamepadAxis::LeftY);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return static_cast<int>(GamepadAxis::RightX);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return static_cast<int>(GamepadAxis::RightY);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return static_cast<int>(GamepadAxis::TriggerLeft);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return static_cast<int>(GamepadAxis::TriggerRight);
        default:
            return -1;
    }
}

// Window size in window coordinates, for finger positions (SDL gives them normalised).
Vector2 WindowSize(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // An event may carry an id that matches no window; the focused window then stands in. With
    // neither, the size stays 0 by 0 and a finger lands at the origin.
    if (!w) w = SDL_GetKeyboardFocus();
    int width = 0, height = 0;
    if (w) SDL_GetWindowSize(w, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}
}  // namespace

// The newest instance takes over current_, and the error is only logged, so construction still
// succeeds.
InputSystem::InputSystem() {
    if (current_) Log::Error("a second input system was created; the newest one serves Input");
    current_ = this;
}

// Closes the devices this object opened, which has to happen while SDL is still running. The lists
// hold void pointers, so each needs its cast back to the SDL type.
InputSystem::~InputSystem() {
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    for (void* s : sensors_) SDL_SensorClose(static_cast<SDL_Sensor*>(s));
    // Clears the pointer only if it is still ours: an older system destroyed after a newer one was
    // created must not unhook the newer one.
    if (current_ == this) current_ = nullptr;
}

// Stores the cleaned request before using it, so lastRumble reports the clamped values: a low of 2
// is kept as 1, and 60 seconds as 5. NaN and infinity become 0. The count rises even with no
// gamepad connected.
void InputSystem::Rumble(float low, float high, float seconds) {
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; };
    lastRumble_ = {unit(low), unit(high), std::isfinite(seconds) ? std::clamp(seconds, 0.f, 5.f) : 0.f};
    ++rumbleCount_;
    // SDL takes motor strength as a 16-bit number: 0.5 * 65535 is 32767.5 and is cut to 32767. The
    // input has to be in 0..1 already, or the cast would overflow.
    const auto strength = [](float v) { return static_cast<Uint16>(v * 0xFFFF); };
    // Sent even when both strengths are 0, since a new SDL rumble replaces the running one and
    // zero strength stops it. The duration is in milliseconds, so 0.25 seconds becomes 250.
    for (void* c : controllers_)
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), strength(lastRumble_.low),
                                 strength(lastRumble_.high), static_cast<Uint32>(lastRumble_.seconds * 1000));
    // A phone's own motor too, where the platform has one to offer (a browser's vibrate).
    if (lastRumble_.seconds > 0 && (lastRumble_.low > 0 || lastRumble_.high > 0))
        Application::Vibrate(lastRumble_.seconds);
}

// Runs once, on the first event. The flag is set before anything can fail, so a platform without
// sensor support is not tried again on every event. Gamepads are not opened here; they arrive as
// device-added events.
void InputSystem::OpenSdlDevices() {
    sdlDevicesOpened_ = true;
    // Accelerometers exist on phones and tablets; desktops fall back to a gamepad stick.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        // An opened sensor must stay in sensors_: SDL delivers updates only while it is open, and
        // the destructor closes what is listed.
        if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
    }
}

// Keys and text here; the pointers, the gamepads and a lost focus each in a step of their own.
void InputSystem::HandleSdlEvent(const void* sdlEvent) {
    // A null event is ignored before the device setup, so it does not trigger that either.
    if (!sdlEvent) return;
    if (!sdlDevicesOpened_) OpenSdlDevices();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes the system send repeated downs; dropping them keeps one hold as one
            // press.
            if (e.key.repeat) return;
            if (KeyCode k = FromSdlKey(e.key.keysym.sym); k != KeyCode::None)
                InjectKey(k, e.type == SDL_KEYDOWN);
            return;
        case SDL_TEXTINPUT:
            // The text sits in a buffer inside the SDL event, so it is copied into a string that
            // can outlive the event in the queue.
            InjectText(e.text.text);
            return;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleSdlPointer(e);
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleSdlGamepad(e);
            return;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which);
            if (!s || SDL_SensorGetType(s) != SDL_SENSOR_ACCEL) return;
            // SDL reports the push against gravity, so a device lying flat reads about (0, 0,
            // 9.81). Negating and dividing by standard gravity gives (0, 0, -1), the convention of
            // InjectAcceleration.
            InjectAcceleration(-Vector3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                               kStandardGravity);
            return;
        }
        case SDL_WINDOWEVENT:
            // The system sends key releases to the window that has focus, so a key let go after
            // the switch would never be reported here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseKeysAndButtons();
            return;
        default:
            return;
    }
}

// Every position is scaled from window coordinates to drawable pixels before it is queued: with a
// scale of 2, x = 100 becomes 200.
void InputSystem::HandleSdlPointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also sends made-up mouse events for fingers. Letting them through would turn one
            // finger into two touches, its own and the mouse's.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // already seen as a finger
            InjectMouseMove({static_cast<float>(e.motion.x) * pixelScale_.x,
                             static_cast<float>(e.motion.y) * pixelScale_.y});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = FromSdlButton(e.button.button);
            if (b < 0) return;
            // The move is queued ahead of the button because a button event carries no position:
            // Apply starts the mouse touch at mousePosition_, which must already be the point of
            // the click.
            InjectMouseMove({static_cast<float>(e.button.x) * pixelScale_.x,
                             static_cast<float>(e.button.y) * pixelScale_.y});
            InjectMouseButton(static_cast<MouseButton>(b), e.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With the flipped ("natural") scroll setting SDL reports opposite signs; multiplying
            // by -1 restores the usual direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            InjectWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return;
        }
        default: {  // a finger
            const Vector2 size = WindowSize(e.tfinger.windowID);
            // Finger coordinates run from 0 to 1 across the window: x = 0.5 in an 800 wide window
            // at scale 2 is 0.5 * 800 * 2 = 800 pixels.
            const Vector2 p{e.tfinger.x * size.x * pixelScale_.x, e.tfinger.y * size.y * pixelScale_.y};
            // Finger ids are never negative in practice; keep them clear of the mouse's source id.
            const int64_t source = static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffffLL;
            if (e.type == SDL_FINGERDOWN) InjectTouchDown(source, p);
            if (e.type == SDL_FINGERMOTION) InjectTouchMove(source, p);
            if (e.type == SDL_FINGERUP) InjectTouchUp(source, p);
            return;
        }
    }
}

// Connected gamepads all feed the same axes_ and pad_ state, so the game sees them as one device.
void InputSystem::HandleSdlGamepad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index; in a removed event it is an instance
            // id. That is why removal below compares instance ids and cannot reuse the number seen
            // here.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                auto* c = static_cast<SDL_GameController*>(*it);
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    controllers_.erase(it);
                    // The erase invalidates the iterator, so the loop has to stop here.
                    break;
                }
            }
            // A pulled gamepad must not leave a stick or button stuck.
            for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                InjectGamepadAxis(static_cast<GamepadAxis>(a), 0);
            for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                if (pad_[static_cast<size_t>(b)].held)
                    InjectGamepadButton(static_cast<GamepadButton>(b), false);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const int a = FromSdlAxis(e.caxis.axis);
            if (a < 0) return;
            // SDL axes run from -32768 to 32767, so the lowest value divides to slightly below -1
            // and the clamp brings it back to -1.
            float v = static_cast<float>(e.caxis.value) / 32767.f;
            InjectGamepadAxis(static_cast<GamepadAxis>(a), std::clamp(v, -1.f, 1.f));
            return;
        }
        default: {  // a button down or up
            const int b = FromSdlPadButton(e.cbutton.button);
            if (b >= 0)
                InjectGamepadButton(static_cast<GamepadButton>(b), e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
    }
}

// Goes through the queue like real releases, so the game sees an ordinary up edge in the next
// frame, and a mouse touch ends by the normal path.
void InputSystem::ReleaseKeysAndButtons() {
    // Focus lost: release everything so no key or mouse button stays down.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (keys_[static_cast<size_t>(k)].held) InjectKey(static_cast<KeyCode>(k), false);
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        if (mouse_[static_cast<size_t>(b)].held) InjectMouseButton(static_cast<MouseButton>(b), false);
}

// The braces in these Inject methods fill Event by position: kind, source, code, down, value,
// text. Reordering the fields of Event would change their meaning here.
void InputSystem::InjectTouchDown(int64_t source, const Vector2& position) {
    Push({Kind::TouchDown, source, 0, true, {position, 0}, {}});
}
void InputSystem::InjectTouchMove(int64_t source, const Vector2& position) {
    Push({Kind::TouchMove, source, 0, true, {position, 0}, {}});
}
void InputSystem::InjectTouchUp(int64_t source, const Vector2& position) {
    Push({Kind::TouchUp, source, 0, false, {position, 0}, {}});
}
void InputSystem::InjectMouseMove(const Vector2& position) {
    Push({Kind::MouseMove, 0, 0, false, {position, 0}, {}});
}
// Carries no position; the button acts wherever the mouse is when the event is applied.
void InputSystem::InjectMouseButton(MouseButton button, bool down) {
    Push({Kind::MouseButton, 0, static_cast<int>(button), down, {}, {}});
}
void InputSystem::InjectWheel(const Vector2& delta) {
    Push({Kind::Wheel, 0, 0, false, {delta, 0}, {}});
}
void InputSystem::InjectKey(KeyCode key, bool down) {
    Push({Kind::Key, 0, static_cast<int>(key), down, {}, {}});
}
void InputSystem::InjectText(const std::string& utf8) {
    Push({Kind::Text, 0, 0, false, {}, utf8});
}
void InputSystem::InjectGamepadAxis(GamepadAxis axis, float value) {
    Push({Kind::Axis, 0, static_cast<int>(axis), false, {value, 0, 0}, {}});
}
void InputSystem::InjectGamepadButton(GamepadButton button, bool down) {
    Push({Kind::Pad, 0, static_cast<int>(button), down, {}, {}});
}
void InputSystem::InjectAcceleration(const Vector3& g) {
    Push({Kind::Accel, 0, 0, false, g, {}});
}

// Sets an edge only when the held state changes, so a repeated down gives no second press. Edges
// add up within a frame: a key tapped between two frames ends with down and up both true and held
// false, and the tap is still noticed. Codes outside the array are ignored.
template <size_t N>
void InputSystem::Press(std::array<ButtonFlags, N>& a, int i, bool down) {
    if (i < 0 || static_cast<size_t>(i) >= N) return;
    ButtonFlags& f = a[static_cast<size_t>(i)];
    if (down && !f.held) f.down = true;
    if (!down && f.held) f.up = true;
    f.held = down;
}

// Searches touchSources_ and returns the touch at the same index. The pointer is good only until
// touches_ next grows or loses an element.
Touch* InputSystem::FindTouch(int64_t source) {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touchSources_[i] == source) return &touches_[i];
    return nullptr;
}

// Gives the smallest id not in use: with fingers 0 and 2 down, the next is 1. A touch that ended
// this frame still holds its id until BeginFrame removes it.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Touch& t : touches_) used = used || t.fingerId == id;
        if (!used) return id;
    }
}

// A false result must leave the state untouched, because BeginFrame keeps the event and applies it
// again from the start next frame.
bool InputSystem::Apply(const Event& e) {
    const Vector2 p{e.value.x, e.value.y};
    switch (e.kind) {
        case Kind::TouchDown: {
            Touch* t = FindTouch(e.source);
            if (t && t->phase == TouchPhase::Ended)
                return false;  // lifted this frame: begin again next frame
            if (t) {           // a second down without an up: treat as a move
                t->position = p;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            Touch n;
            n.fingerId = FreeFingerId();
            n.position = p;
            n.phase = TouchPhase::Began;
            // Compares with the reserved source id, so an injected touch that uses kMouseSource
            // also counts as the mouse.
            n.fromMouse = e.source == kMouseSource;
            touches_.push_back(n);
            touchSources_.push_back(e.source);
            touchFrameStart_.push_back(p);
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.source);
            // A move for an unknown finger counts as handled. Returning false would make it wait
            // for good and hold up everything queued behind it.
            if (!t) return true;
            if (t->phase == TouchPhase::Ended) return false;
            t->position = p;
            // Began wins over Moved, so a touch that starts and moves in one frame is still
            // reported as new.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::TouchUp: {
            Touch* t = FindTouch(e.source);
            // An up without a matching touch is consumed, for the same reason as an unmatched
            // move.
            if (!t) return true;
            // A touch that began this frame is seen as began for one whole frame before it ends.
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended) return false;
            t->position = p;
            t->phase = TouchPhase::Ended;
            return true;
        }
        case Kind::MouseMove:
            if (mouseAsTouch_ && mouse_[0].held) {
                // Checked before the delta and position change, so a move that has to wait is not
                // counted twice. It also rules out the one case in which the nested move would
                // return false, so that result can be ignored.
                if (Touch* t = FindTouch(kMouseSource); t && t->phase == TouchPhase::Ended) return false;
                Apply({Kind::TouchMove, kMouseSource, 0, true, {p, 0}, {}});
            }
            // Adds up over the frame: moves from 10 to 15 and on to 12 give 5 - 3 = 2.
            mouseDelta_ += p - mousePosition_;
            mousePosition_ = p;
            return true;
        case Kind::MouseButton:
            if (mouseAsTouch_ && e.code == static_cast<int>(MouseButton::Left)) {
                const Kind k = e.down ? Kind::TouchDown : Kind::TouchUp;
                // The touch goes first and the button flags follow only if it was accepted, which
                // keeps both in step. For a click whose down and up arrive in one frame, the up
                // waits here; the button stays held for that frame and is released together with
                // the touch in the next.
                if (!Apply({k, kMouseSource, 0, e.down, {mousePosition_, 0}, {}})) return false;
            }
            Press(mouse_, e.code, e.down);
            return true;
        case Kind::Wheel:
            wheel_ += p;
            return true;
        case Kind::Key:
            Press(keys_, e.code, e.down);
            return true;
        case Kind::Text:
            text_ += e.text;
            return true;
        case Kind::Axis:
            // Clamped here as well, since injected values do not pass through the SDL conversion.
            if (e.code >= 0 && e.code < static_cast<int>(GamepadAxis::Count))
                axes_[static_cast<size_t>(e.code)] = std::clamp(e.value.x, -1.f, 1.f);
            return true;
        case Kind::Pad:
            Press(pad_, e.code, e.down);
            return true;
        case Kind::Accel:
            accel_ = e.value;
            // From the first reading on, acceleration() uses the sensor and no longer the stick.
            hasAccelerometer_ = true;
            return true;
    }
    return true;
}

void InputSystem::BeginFrame() {
    // Touches that ended last frame are gone; the rest start the frame at rest.
    for (size_t i = touches_.size(); i-- > 0;) {
        // The loop runs backwards so that an erase shifts only entries already visited. All three
        // vectors lose the same index to stay parallel.
        if (touches_[i].phase == TouchPhase::Ended) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchSources_.erase(touchSources_.begin() + static_cast<std::ptrdiff_t>(i));
            touchFrameStart_.erase(touchFrameStart_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = {0, 0};
        touchFrameStart_[i] = touches_[i].position;
    }
    // Only the edges are cleared; held lasts until a release is applied.
    for (auto& f : keys_) f.down = f.up = false;
    for (auto& f : mouse_) f.down = f.up = false;
    for (auto& f : pad_) f.down = f.up = false;
    mouseDelta_ = {0, 0};
    wheel_ = {0, 0};
    text_.clear();

    // Events are applied in order; once one has to wait, everything after it waits too.
    std::vector<Event> queue;
    // The swap leaves queue_ empty, ready to take back just the events that have to wait.
    queue.swap(queue_);
    size_t i = 0;
    for (; i < queue.size(); ++i)
        if (!Apply(queue[i])) break;
    // Event i, which was refused, and all after it go back in their old order, ahead of anything
    // injected later. If all were applied, i equals the size and the range is empty.
    queue_.insert(queue_.begin(), std::make_move_iterator(queue.begin() + static_cast<std::ptrdiff_t>(i)),
                  std::make_move_iterator(queue.end()));

    // Deltas are taken once, after all events, from the frame's start to the final position. A
    // finger that moves away and returns within one frame has a delta of 0 and counts as
    // Stationary. A touch that began this frame measures from where it went down.
    for (size_t t = 0; t < touches_.size(); ++t) {
        touches_[t].deltaPosition = touches_[t].position - touchFrameStart_[t];
        if (touches_[t].phase == TouchPhase::Moved && touches_[t].deltaPosition == Vector2(0, 0))
            touches_[t].phase = TouchPhase::Stationary;
    }
}

float InputSystem::gamepadAxis(GamepadAxis a) const {
    const auto i = static_cast<size_t>(a);
    if (i >= axes_.size()) return 0;
    const float v = axes_[i];
    // Triggers skip the dead zone, so a light pull still registers.
    if (a == GamepadAxis::TriggerLeft || a == GamepadAxis::TriggerRight) return v;
    // Values past the dead zone are not rescaled: 0.14 reads 0, while 0.2 reads 0.2.
    return std::abs(v) < kStickDeadZone ? 0.f : v;
}

Vector3 InputSystem::acceleration() const {
    if (hasAccelerometer_) return accel_;
    // No accelerometer: the left stick tilts a virtual device lying flat.
    const float x = gamepadAxis(GamepadAxis::LeftX);
    // Stick y is positive downward, so it is negated: pushing the stick up tilts toward positive
    // y.
    const float y = -gamepadAxis(GamepadAxis::LeftY);
    // Completes a vector of length 1: x = 0.6 and y = 0 give z = -0.8, and a centred stick gives
    // -1. In a corner such as (0.8, 0.8) the remainder is 1 - 1.28, below 0; the max keeps the
    // square root from returning NaN, and z becomes 0.
    const float z = -std::sqrt(std::max(0.f, 1.f - x * x - y * y));
    return {x, y, z};
}

}  // namespace engine
