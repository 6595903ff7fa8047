// Touch phases, keys, mouse axes, gamepad and tilt, driven by injection (no display).
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using engine::Input;
using engine::InputSystem;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {
// GoogleTest builds a new fixture for each test, so no key, touch or axis carries over. The
// runtime must be declared before the input pointer, because members are initialised in that order
// and the pointer comes from it. Tests inject events, run a frame, and only then read the state
// through Input.
struct InputTest : ::testing::Test {
    engine::Runtime rt;
    InputSystem* input = rt.AddSystem<InputSystem>();
    void Frame() { rt.Frame(1.f / 60.f); }
};
}  // namespace

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEnded) {
    input->InjectTouchDown(7, {100, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The device's own id, 7, is not passed on: touches get small ids counted from 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // Two moves in one frame add up to one delta: from (100, 100) by way of (110, 95) to (120, 90)
    // is (20, -10).
    input->InjectTouchMove(7, {110, 95});
    input->InjectTouchMove(7, {120, 90});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));  // both moves of the frame together

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The lifted touch is still listed for one frame as Ended, so game code can react to it, and
    // leaves the list on the next frame.
    input->InjectTouchUp(7, {120, 90});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Down and up arrive before the same frame, but a touch has one phase per frame. The release is
// held back until the next frame, otherwise code that waits for Began would miss quick taps.
TEST_F(InputTest, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
    input->InjectTouchDown(1, {5, 5});
    input->InjectTouchUp(1, {5, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TwoFingersGetDistinctIdsAndTheFreedIdIsReused) {
    input->InjectTouchDown(100, {1, 1});
    input->InjectTouchDown(200, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    input->InjectTouchUp(100, {1, 1});
    Frame();
    // The first frame still lists the lifted finger as Ended; this second one removes it.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The remaining finger moves to index 0 but keeps its id of 1, so a gesture has to be followed
    // by fingerId and not by index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    input->InjectTouchDown(300, {3, 3});
    Frame();
    // The new finger takes the freed id 0 yet is listed after the older touch, at index 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

// With no touches at all, an index too high or negative gives a resting touch at the origin
// instead of reading outside the list.
TEST_F(InputTest, OutOfRangeTouchIndexReadsARestingTouch) {
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(-1).position, Vector2(0, 0));
}

// Holding the left button feeds the touch list and the mouse button queries at the same time, so
// code written for touch also works with a mouse.
TEST_F(InputTest, LeftMouseButtonActsAsOneTouch) {
    input->InjectMouseMove({50, 60});
    input->InjectMouseButton(engine::MouseButton::Left, true);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).fromMouse);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    input->InjectMouseMove({70, 40});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The axis is a tenth of the movement: x goes from 50 to 70, and 20 becomes 2. Screen y grows
    // downwards, so going from 60 to 40 is -20 and is turned round to give +2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.f);  // moved up the screen
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    input->InjectMouseButton(engine::MouseButton::Left, false);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Mouse axes report movement during the frame, not position, so they fall back to zero once
    // the mouse rests.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

// Only the left button makes a touch. The right button is index 1, and an index with no button,
// such as 7, reads as not held.
TEST_F(InputTest, MouseOnlyMovesDoNotMakeTouches) {
    input->InjectMouseMove({10, 10});
    input->InjectMouseButton(engine::MouseButton::Right, true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

// Down and up are each true for a single frame, while held is true from the press frame and
// already false on the release frame.
TEST_F(InputTest, KeysReportDownHeldAndUpOnTheRightFrames) {
    input->InjectKey(KeyCode::F, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    input->InjectKey(KeyCode::F, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F));
}

TEST_F(InputTest, WheelAndTextLastOneFrame) {
    input->InjectWheel({0, 2});
    input->InjectText("ab");
    // Text that arrives in several pieces before a frame is joined in order, and the next frame
    // starts with an empty string.
    input->InjectText("c");
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_EQ(Input::inputString(), "abc");
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, HorizontalAndVerticalAxesCombineKeysAndStick) {
    input->InjectKey(KeyCode::RightArrow, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    input->InjectKey(KeyCode::RightArrow, false);
    // The raw stick value is negative when Vertical is positive, so the sign is flipped. The size
    // comes through as 0.6, which shows that values beyond the dead zone are not rescaled.
    input->InjectGamepadAxis(engine::GamepadAxis::LeftY, -0.6f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
    // An unknown axis name reads as zero and raises no error, so a misspelt name simply looks like
    // a stick at rest.
    EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0.f);
}

TEST_F(InputTest, StickDeadZoneAndButtons) {
    // 0.1 lies within the dead zone and reads as exactly zero, which hides the drift of a resting
    // stick.
    input->InjectGamepadAxis(engine::GamepadAxis::LeftX, 0.1f);
    input->InjectGamepadButton(engine::GamepadButton::South, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(engine::GamepadAxis::LeftX), 0.f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(engine::GamepadButton::South));
    input->InjectGamepadAxis(engine::GamepadAxis::LeftX, 3.f);  // out of range is clamped
    Frame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(engine::GamepadAxis::LeftX), 1.f);
    EXPECT_TRUE(Input::GetGamepadButton(engine::GamepadButton::South));
    EXPECT_FALSE(Input::GetGamepadButtonDown(engine::GamepadButton::South));
}

TEST_F(InputTest, TiltFallsBackToTheStickUntilAnAccelerometerReports) {
    Frame();
    EXPECT_FALSE(Input::accelerometerAvailable());
    EXPECT_EQ(Input::acceleration(), engine::Vector3(0, 0, -1));
    input->InjectGamepadAxis(engine::GamepadAxis::LeftX, 0.6f);
    Frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.6f);
    EXPECT_FLOAT_EQ(Input::acceleration().z, -0.8f);
    // The stick is still held at 0.6, so reading -0.3 afterwards shows that one accelerometer
    // report is enough to take over from it.
    input->InjectAcceleration({-0.3f, 0.1f, -0.95f});
    Frame();
    EXPECT_TRUE(Input::accelerometerAvailable());
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.3f);
}

// No InputSystem is added to this runtime, so the static Input calls have to answer with resting
// values by themselves, including gravity along -z for the tilt.
TEST(InputWithoutSystem, ReadsEverythingAtRest) {
    engine::Runtime rt;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::acceleration(), engine::Vector3(0, 0, -1));
}
