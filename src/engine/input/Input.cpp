/*
 * Answers static input queries by forwarding them to the current InputSystem, which is looked up
 * again on each call. Without one, queries return neutral values, so callers need no check of
 * their own. Named axes are put together here from mouse, wheel, keys and the left stick; the
 * other queries pass on what the system reports.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Mouse axes scale pixels the way players are used to from desktop games.
constexpr float kMouseAxisScale = 0.1f;

// Gives -1, 0 or 1. Two keys for the same direction count once, and opposite directions held
// together cancel to 0.
float Keys(InputSystem& s, KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0;
    if (s.key(neg1) || s.key(neg2)) v -= 1;
    if (s.key(pos1) || s.key(pos2)) v += 1;
    return v;
}
// Picks by magnitude and keeps the sign; a tie goes to the first argument. Keys at 0 with the
// stick at 0.4 give 0.4, while keys at -1 beat that same 0.4.
float Stronger(float a, float b) {
    return std::abs(a) >= std::abs(b) ? a : b;
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = touches();
    // The negative test comes first, because the cast would turn -1 into a huge index. Out of
    // range yields a placeholder touch instead of failing.
    if (index < 0 || static_cast<size_t>(index) >= t.size())
        return Touch{0, {0, 0}, {0, 0}, TouchPhase::Stationary, false};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Static, so the reference returned without a system stays valid after the call.
    static const std::vector<Touch> none;
    InputSystem* s = InputSystem::Current();
    return s ? s->touches() : none;
}

bool Input::GetKey(KeyCode key) {
    return InputSystem::Current() && InputSystem::Current()->key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::Current() && InputSystem::Current()->keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::Current() && InputSystem::Current()->keyUp(key);
}

bool Input::anyKeyDown() {
    InputSystem* s = InputSystem::Current();
    if (!s) return false;
    // Starts at 1, so key code 0 is not asked about. Mouse buttons count as keys here, but gamepad
    // buttons do not.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (s->keyDown(static_cast<KeyCode>(k))) return true;
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        if (s->mouseButtonDown(static_cast<MouseButton>(b))) return true;
    return false;
}

bool Input::GetMouseButton(int button) {
    return InputSystem::Current() && InputSystem::Current()->mouseButton(static_cast<MouseButton>(button));
}
bool Input::GetMouseButtonDown(int button) {
    return InputSystem::Current() &&
           InputSystem::Current()->mouseButtonDown(static_cast<MouseButton>(button));
}
bool Input::GetMouseButtonUp(int button) {
    return InputSystem::Current() && InputSystem::Current()->mouseButtonUp(static_cast<MouseButton>(button));
}
Vector2 Input::mousePosition() {
    return InputSystem::Current() ? InputSystem::Current()->mousePosition() : Vector2{0, 0};
}
Vector2 Input::mouseScrollDelta() {
    return InputSystem::Current() ? InputSystem::Current()->wheelDelta() : Vector2{0, 0};
}

float Input::GetAxis(const std::string& name) {
    InputSystem* s = InputSystem::Current();
    if (!s) return 0;
    if (name == "Mouse X") return s->mouseDelta().x * kMouseAxisScale;
    // Negated, so the axis has the opposite sign to the system's y delta: a delta of 20 gives -2.
    if (name == "Mouse Y") return -s->mouseDelta().y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return s->wheelDelta().y * kMouseAxisScale;
    // Keys are passed first, so they win when a fully pushed stick is equally strong. Left and
    // right held together make 0, which leaves the stick in charge.
    if (name == "Horizontal")
        return Stronger(Keys(*s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D),
                        s->gamepadAxis(GamepadAxis::LeftX));
    // The stick's y is negated to combine with keys where up is +1: a LeftY of -0.5 counts as 0.5.
    if (name == "Vertical")
        return Stronger(Keys(*s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W),
                        -s->gamepadAxis(GamepadAxis::LeftY));
    // Names must match exactly, including case; an unknown one reads 0 without an error.
    return 0;
}

bool Input::GetGamepadButton(GamepadButton b) {
    return InputSystem::Current() && InputSystem::Current()->gamepadButton(b);
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    return InputSystem::Current() && InputSystem::Current()->gamepadButtonDown(b);
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
    return InputSystem::Current() && InputSystem::Current()->gamepadButtonUp(b);
}
float Input::GetGamepadAxis(GamepadAxis a) {
    return InputSystem::Current() ? InputSystem::Current()->gamepadAxis(a) : 0.f;
}

Vector3 Input::acceleration() {
    // The fallback is a unit vector along -z, not zero, so it still has a direction and can be
    // normalized.
    return InputSystem::Current() ? InputSystem::Current()->acceleration() : Vector3{0, 0, -1};
}
bool Input::accelerometerAvailable() {
    return InputSystem::Current() && InputSystem::Current()->hasAccelerometer();
}
bool Input::gamepadConnected() {
    return InputSystem::Current() && InputSystem::Current()->gamepadConnected();
}
void Input::Rumble(float low, float high, float seconds) {
    // Without a system the request is dropped, not kept for later.
    if (InputSystem* s = InputSystem::Current()) s->Rumble(low, high, seconds);
}
std::string Input::inputString() {
    return InputSystem::Current() ? InputSystem::Current()->text() : std::string();
}

}  // namespace engine
