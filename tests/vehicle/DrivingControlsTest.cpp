// The driving controls: the cruise rule, the keyboard mapping with reverse from rest, and
// the on-screen controls' own logic.
#include "vehicle/DrivingControls.h"

#include <gtest/gtest.h>

#include <set>

#include "TestBus.h"
#include "engine/core/GameObject.h"
#include "vehicle/CruiseControl.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/InputSource.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/KeyBindings.h"
#include "vehicle/PedalButton.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/SteeringButtons.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TiltSteering.h"
#include "vehicle/VehicleSettings.h"

using engine::KeyCode;
using testing_support::FlatGround;
using vehicle::CruiseControl;

namespace {
class ScriptedInput : public vehicle::InputSource {
public:
    std::set<KeyCode> held, down, up;
    engine::Vector3 gravity{0, 0, -1};
    float triggerRight = 0;
    float stickX = 0;
    bool gamepad = false;
    bool tiltReading = true;
    bool Key(KeyCode k) const override { return held.count(k) > 0; }
    bool KeyDown(KeyCode k) const override { return down.count(k) > 0; }
    bool KeyUp(KeyCode k) const override { return up.count(k) > 0; }
    float GamepadAxis(engine::GamepadAxis a) const override {
        return a == engine::GamepadAxis::TriggerRight ? triggerRight : a == engine::GamepadAxis::LeftX ? stickX : 0.f;
    }
    bool GamepadConnected() const override { return gamepad; }
    bool HasTiltReading() const override { return tiltReading; }
    engine::Vector3 Acceleration() const override { return gravity; }
    std::set<engine::GamepadButton> padDown;
    bool GamepadButtonDown(engine::GamepadButton b) const override { return padDown.count(b) > 0; }
    void Press(KeyCode k) {
        held.insert(k);
        down.insert(k);
    }
    void Release(KeyCode k) {
        held.erase(k);
        up.insert(k);
    }
    void EndFrame() {
        down.clear();
        up.clear();
        padDown.clear();
    }
};
}  // namespace

// The throttle is target minus speed, held between -1 and 1, so the rule works in proportion only
// within one unit of the target: 60 against 59.5 gives 0.5, while 120 against 119 is already full.
// A speed that is not a number gives zero, since clamping alone would pass it through.
TEST(CruiseControlTest, ThrottleIsTheClampedSpeedDifference) {
    struct Case {
        float target, speed, throttle;
    };
    const Case cases[] = {
        {60, 80, -1},         {60, 59.5f, 0.5f}, {60, 60, 0},  {60, 0, 1},
        {60, 60.25f, -0.25f}, {120, 119, 1},     {30, 31, -1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CruiseControl::Throttle(c.target, c.speed), c.throttle) << c.target << " " << c.speed;
    EXPECT_FLOAT_EQ(CruiseControl::Throttle(60, std::nanf("")), 0);
}

class DrivingControlsTest : public ::testing::Test {
protected:
    // The settings are one shared object, so they are reset on both sides of a test to keep
    // changes from leaking in or out.
    void SetUp() override { vehicle::VehicleSettings::Instance().Reset(); }
    void TearDown() override { vehicle::VehicleSettings::Instance().Reset(); }
};

TEST_F(DrivingControlsTest, CruiseReplacesTheGasPedalWhileTheFlagIsOn) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    auto* controls = engine::GameObject::Create("Controls")->AddComponent<vehicle::DrivingControls>();
    ScriptedInput keys;
    controls->input = &keys;
    bool cruise = true;
    // The controls ask through this callback while running, so changing the local flag is enough
    // to switch cruise off on the next step.
    controls->cruiseEnabled = [&] { return cruise; };
    controls->cruiseTarget = [] { return 60.f; };
    scene.Seconds(2);
    // At rest the rule asks for full throttle, whatever the pedal says.
    EXPECT_FLOAT_EQ(controls->last().throttle, 1);
    scene.Seconds(40);
    EXPECT_NEAR(bus->speedKmh(), 60.f, 3.f);
    EXPECT_NEAR(controls->last().throttle, CruiseControl::Throttle(60, bus->speed()), 1e-4f);
    cruise = false;
    scene.Steps(1);
    // No key is held, so once cruise lets go the pedal's own zero comes through.
    EXPECT_FLOAT_EQ(controls->last().throttle, 0);
}

TEST_F(DrivingControlsTest, KeysDriveAndAFreshBrakePressAtRestReverses) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    auto* controls = engine::GameObject::Create("Controls")->AddComponent<vehicle::DrivingControls>();
    auto* cam = engine::GameObject::Create("VehicleCamera")->AddComponent<vehicle::DrivingCamera>();
    controls->drivingCamera = cam;
    ScriptedInput keys;
    controls->input = &keys;
    int horn = 0;
    controls->onHorn = [&](bool on) { horn += on ? 1 : -10; };
    scene.Seconds(2);
    keys.Press(KeyCode::W);
    scene.Steps(1);
    keys.EndFrame();
    scene.Seconds(5);
    EXPECT_GT(bus->speedKmh(), 10.f);
    keys.Release(KeyCode::W);
    keys.Press(KeyCode::S);
    scene.Steps(1);
    keys.EndFrame();
    scene.Seconds(6);
    // Held through the stop: the bus stays stopped in a forward gear.
    EXPECT_LT(std::abs(bus->speedKmh()), 1.f);
    EXPECT_GE(bus->gearbox().targetGear(), 0);
    keys.Release(KeyCode::S);
    scene.Steps(1);
    keys.EndFrame();
    keys.Press(KeyCode::S);
    scene.Steps(1);
    keys.EndFrame();
    EXPECT_EQ(bus->gearbox().targetGear(), -1);
    scene.Seconds(4);
    EXPECT_LT(bus->speedKmh(), -2.f);
    // C, H, Q.
    keys.Press(KeyCode::C);
    keys.Press(KeyCode::H);
    keys.Press(KeyCode::Q);
    scene.Steps(1);
    keys.EndFrame();
    EXPECT_EQ(cam->mode(), vehicle::CameraMode::FirstPerson);
    EXPECT_EQ(horn, 1);
    EXPECT_EQ(bus->indicators().state(), vehicle::IndicatorState::Left);
    keys.Release(KeyCode::H);
    scene.Steps(1);
    EXPECT_EQ(horn, -9);
    // A gamepad's shoulder buttons work the indicators as Q and E do.
    keys.EndFrame();
    keys.padDown.insert(engine::GamepadButton::RightShoulder);
    scene.Steps(1);
    keys.EndFrame();
    EXPECT_EQ(bus->indicators().state(), vehicle::IndicatorState::Right);
    keys.padDown.insert(engine::GamepadButton::RightShoulder);
    scene.Steps(1);
    keys.EndFrame();
    EXPECT_EQ(bus->indicators().state(), vehicle::IndicatorState::Off);
    keys.padDown.insert(engine::GamepadButton::LeftShoulder);
    scene.Steps(1);
    keys.EndFrame();
    EXPECT_EQ(bus->indicators().state(), vehicle::IndicatorState::Left);
}

TEST_F(DrivingControlsTest, ABrakeForcedDownHoldsTheBusInItsGear) {
    // Whatever the bus was doing, a forced brake stops it and leaves its direction alone; a
    // pedal still down when the hold ends is no fresh press either.
    struct Case {
        const char* name;
        bool reverse;     // in R before the hold
        bool cruise;      // cruise on through the hold
        KeyCode keyHeld;  // pressed through the hold and after it
    };
    const Case cases[] = {
        {"at rest in drive", false, false, KeyCode::None},
        {"at rest in reverse", true, false, KeyCode::None},
        {"cruising", false, true, KeyCode::None},
        {"gas key held", false, false, KeyCode::W},
        {"brake key held", false, false, KeyCode::S},
        {"brake key held in reverse", true, false, KeyCode::S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatGround scene;
        auto* bus = vehicle_test::MakeBus();
        auto* controls = engine::GameObject::Create("Controls")->AddComponent<vehicle::DrivingControls>();
        auto* brake = engine::GameObject::Create("BrakePedal")->AddComponent<vehicle::PedalButton>();
        controls->brakePedal = brake;
        ScriptedInput keys;
        controls->input = &keys;
        controls->cruiseEnabled = [&] { return c.cruise; };
        controls->cruiseTarget = [] { return 60.f; };
        scene.Seconds(2);
        if (c.reverse) bus->gearbox().ForceGear(-1);
        const int gear = bus->gearbox().targetGear();
        brake->SetForcePressed(true);
        if (c.keyHeld != KeyCode::None) keys.Press(c.keyHeld);
        scene.Steps(1);
        keys.EndFrame();
        scene.Seconds(8);
        EXPECT_LT(std::abs(bus->speedKmh()), 1.f);
        EXPECT_EQ(bus->gearbox().targetGear(), gear);
        EXPECT_FLOAT_EQ(controls->last().throttle, 0);
        EXPECT_FLOAT_EQ(controls->last().brake, 1);
        brake->SetForcePressed(false);
        scene.Steps(3);
        EXPECT_EQ(bus->gearbox().targetGear(), gear);
    }
}

// A normal pedal is at 1 after one tick. A gradual one adds rampRate x time, 0.5 after one second,
// and is held to 1 when two more would make 1.5; on release it drops to zero at once, without a
// ramp. Forcing acts like a finger on the pedal and ends with the flag.
TEST(OnScreenControlsTest, PedalsNormalGradualAndForced) {
    vehicle::PedalButton gas;
    gas.Press();
    gas.Tick(0.02f);
    EXPECT_FLOAT_EQ(gas.value(), 1);
    vehicle::PedalButton gradual;
    gradual.gradual = true;
    gradual.rampRate = 0.5f;
    gradual.Press();
    gradual.Tick(1);
    EXPECT_FLOAT_EQ(gradual.value(), 0.5f);
    gradual.Tick(2);
    EXPECT_FLOAT_EQ(gradual.value(), 1);
    gradual.Release();
    gradual.Tick(0.02f);
    EXPECT_FLOAT_EQ(gradual.value(), 0);
    vehicle::PedalButton brake;
    brake.SetForcePressed(true);
    brake.Tick(0.02f);
    EXPECT_TRUE(brake.pressed());
    EXPECT_FLOAT_EQ(brake.value(), 1);
    brake.SetForcePressed(false);
    brake.Tick(0.02f);
    EXPECT_FALSE(brake.pressed());
}

// Sensitivity is the rate toward the pressed side and gravity the rate back to centre, both per
// second: 2 x 0.25 = 0.5 going out, then 1 - 4 x 0.125 = 0.5 coming back.
TEST(OnScreenControlsTest, SteeringButtonsFollowSensitivityAndGravity) {
    auto& s = vehicle::VehicleSettings::Instance();
    s.Reset();
    s.UIButtonSensitivity = 2;
    s.UIButtonGravity = 4;
    vehicle::SteeringButtons b;
    b.SetRight(true);
    b.Tick(0.25f);
    EXPECT_FLOAT_EQ(b.value(), 0.5f);
    b.Tick(1);
    EXPECT_FLOAT_EQ(b.value(), 1);
    b.SetRight(false);
    b.Tick(0.125f);
    EXPECT_FLOAT_EQ(b.value(), 0.5f);
    // This test has no fixture to restore the shared settings, so it must do so itself.
    s.Reset();
}

TEST(OnScreenControlsTest, SteeringWheelReturnsToCentreAtItsSpeed) {
    vehicle::SteeringWheelControl w;
    w.maxAngle = 270;
    w.returnSpeed = 2;
    w.Grab();
    // The turn is held to maxAngle, 270, so the surplus 230 degrees are lost and the return starts
    // from the stop.
    w.TurnBy(500);
    EXPECT_FLOAT_EQ(w.value(), 1);
    w.Tick(1);
    EXPECT_FLOAT_EQ(w.angle(), 270);  // held: stays
    w.Let();
    w.Tick(0.5f);  // 2 x 180 deg/s for half a second
    EXPECT_FLOAT_EQ(w.angle(), 90);
    // A full second would cover 360 degrees; the wheel stops at the centre and does not swing past
    // it.
    w.Tick(1);
    EXPECT_FLOAT_EQ(w.angle(), 0);
}

TEST(OnScreenControlsTest, JoystickAndTiltHaveNeutralZones) {
    vehicle::JoystickControl j;
    j.radius = 100;
    j.Grab();
    // An offset of 5 on a radius of 100 is 0.05, inside the neutral zone. The 300 further down is
    // held to the rim.
    j.MoveKnob({5, 0});
    EXPECT_FLOAT_EQ(j.value().x, 0);
    j.MoveKnob({300, 0});
    EXPECT_FLOAT_EQ(j.value().x, 1);
    j.MoveKnob({0, -100});  // finger up: gas
    EXPECT_FLOAT_EQ(j.value().y, 1);
    j.Let();
    EXPECT_FLOAT_EQ(j.value().x, 0);

    struct Case {
        float x, sensitivity, steer;
    };
    // The neutral zone of 0.05 is subtracted before scaling, so steering starts from zero at its
    // edge without a jump: (0.25 - 0.05) x 2.5 = 0.5. At 0.9 the result would be 2.125 and is held
    // to 1.
    const Case cases[] = {{0, 2.5f, 0},        {0.04f, 2.5f, 0},      {-0.05f, 2.5f, 0},
                          {0.25f, 2.5f, 0.5f}, {-0.25f, 2.5f, -0.5f}, {0.9f, 2.5f, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(vehicle::TiltSteering::Steer({c.x, 0, -1}, c.sensitivity), c.steer, 1e-5f) << c.x;
}

// Released, the button steering eases back: at the gravity rate while far from centre, then
// slower and slower in the last stretch, straight in a bounded time at any frame rate.
TEST(OnScreenControlsTest, SteeringButtonsEaseBackToCentreLikePowerSteering) {
    auto& s = vehicle::VehicleSettings::Instance();
    s.Reset();
    struct Case {
        float gravity, from, after, value;  // rate, lock at release, seconds, lock then
    };
    const float band = vehicle::SteeringButtons::kEaseBand;
    const Case cases[] = {
        {5, 1, 0.1f, 0.5f},                                 // far from centre: the full rate
        {5, 1, 0.14f, band},                                // reaches the ease band
        {5, 1, 0.14f + 0.06f, band / 2.71828f},             // then falls by e every band / rate
        {5, 1, 0.14f + 0.06f * 2.302585f, band * 0.1f},     // down to the slowest rate
        {5, 1, 0.14f + 0.06f * 2.302585f + 0.03f, 0.015f},  // which finishes it
        {5, 1, 0.35f, 0},                                   // straight within about a third of a second
        {5, -1, 0.1f, -0.5f},                               // the same the other way
        {5, 0.2f, 0.06f, 0.2f / 2.71828f},                  // a small lock only eases
        {2, 1, 0.25f, 0.5f},                                // a lower gravity, slower
        {2, 1, 0.85f, 0},
    };
    for (const Case& c : cases) {
        s.UIButtonGravity = c.gravity;
        s.UIButtonSensitivity = 1000;  // lock reached at once
        vehicle::SteeringButtons one, many;
        for (auto* b : {&one, &many}) {
            if (c.from > 0)
                b->SetRight(true);
            else
                b->SetLeft(true);
            b->Tick(std::abs(c.from) / 1000);
            b->SetRight(false);
            b->SetLeft(false);
        }
        one.Tick(c.after);
        for (int i = 0; i < 60; ++i) many.Tick(c.after / 60);
        EXPECT_NEAR(one.value(), c.value, 2e-3f) << c.gravity << " from " << c.from << " after " << c.after;
        EXPECT_NEAR(many.value(), one.value(), 1e-4f) << "frame rate changes the ease";
    }
    // Never past centre, never back out.
    s.UIButtonGravity = 5;
    vehicle::SteeringButtons b;
    b.SetRight(true);
    b.Tick(1);
    b.SetRight(false);
    float last = b.value();
    for (int i = 0; i < 100; ++i) {
        b.Tick(0.01f);
        EXPECT_GE(b.value(), 0);
        EXPECT_LE(b.value(), last);
        last = b.value();
    }
    EXPECT_EQ(b.value(), 0);
    s.Reset();
}

// Tilt steers from the lean the route started with, the recentre control takes the lean now
// as straight, and a gamepad that is there steers in its place.
TEST_F(DrivingControlsTest, TiltSteersFromItsNeutralAndAGamepadWinsOverIt) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Steps(1);
    auto& s = vehicle::VehicleSettings::Instance();
    s.mobileController = vehicle::MobileController::Gyro;
    s.gyroSensitivity = 2.5f;
    auto* controls = engine::GameObject::Create("Controls")->AddComponent<vehicle::DrivingControls>();
    ScriptedInput in;
    const auto lean = [](float degrees) {
        const float r = degrees / 57.29578f;
        return engine::Vector3{std::sin(r), 0, -std::cos(r)};
    };
    in.gravity = lean(15);  // how the player holds it as the route starts
    controls->input = &in;
    scene.Steps(1);  // Start takes the neutral
    EXPECT_NEAR(controls->tilt().neutralDegrees(), 15, 1e-3f);
    EXPECT_EQ(controls->Poll(*bus, 0.02f).steer, 0);
    in.gravity = lean(25);
    EXPECT_NEAR(controls->Poll(*bus, 0.02f).steer, 0.309f, 2e-3f);
    EXPECT_NEAR(controls->tiltLean(), 10, 1e-3f);
    controls->RecentreTilt();
    EXPECT_EQ(controls->Poll(*bus, 0.02f).steer, 0);
    in.gravity = lean(15);
    EXPECT_NEAR(controls->Poll(*bus, 0.02f).steer, -0.309f, 2e-3f);

    struct Case {
        bool connected;
        float stick, steer;
    };
    const Case cases[] = {
        {false, 0, -0.309f},   // no gamepad: the tilt
        {false, 0.05f, -0.309f},  // a stick resting in its dead zone is no input
        {false, 0.2f, 0.2f},   // the stick pushed wins even though the tilt leans harder
        {true, 0, 0},          // plugged in and resting: straight, the tilt is not heard
        {true, -0.6f, -0.6f},
        {true, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        in.gamepad = c.connected;
        in.stickX = c.stick;
        EXPECT_NEAR(controls->Poll(*bus, 0.02f).steer, c.steer, 2e-3f) << c.connected << " " << c.stick;
        EXPECT_EQ(controls->tiltInUse(), !c.connected && std::abs(c.stick) < 0.1f);
    }
}

// A sensor that has sent nothing yet as the route starts: its first reading is the neutral.
TEST_F(DrivingControlsTest, TheFirstTiltReadingIsTheNeutralWhenNoneCameBeforeTheStart) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Steps(1);
    vehicle::VehicleSettings::Instance().mobileController = vehicle::MobileController::Gyro;
    auto* controls = engine::GameObject::Create("Controls")->AddComponent<vehicle::DrivingControls>();
    ScriptedInput in;
    in.tiltReading = false;  // the stand-in reading of a device lying flat
    controls->input = &in;
    scene.Steps(1);
    EXPECT_EQ(controls->tilt().neutralDegrees(), 0);
    in.tiltReading = true;
    in.gravity = {std::sin(0.3f), 0, -std::cos(0.3f)};  // about 17 degrees
    EXPECT_EQ(controls->Poll(*bus, 0.02f).steer, 0);
    EXPECT_NEAR(controls->tilt().neutralDegrees(), 0.3f * 57.29578f, 1e-3f);
    in.gravity = {0, 0, -1};  // and from then on it holds
    EXPECT_LT(controls->Poll(*bus, 0.02f).steer, -0.3f);
    EXPECT_NEAR(controls->tilt().neutralDegrees(), 0.3f * 57.29578f, 1e-3f);
}

// The player's keys drive instead of W, S, A and D; the arrows and Space drive as before.
TEST_F(DrivingControlsTest, RemappedKeysDriveAndTheArrowsStay) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Steps(1);
    auto* controls = engine::GameObject::Create("Controls")->AddComponent<vehicle::DrivingControls>();
    ScriptedInput in;
    controls->input = &in;
    controls->keys = vehicle::KeyBindings::FromText("I,K,J,L");
    struct Case {
        KeyCode key;
        float throttle, brake, steer;
    };
    const Case cases[] = {
        {KeyCode::I, 1, 0, 0},          {KeyCode::K, 0, 1, 0},         {KeyCode::J, 0, 0, -1},
        {KeyCode::L, 0, 0, 1},          {KeyCode::W, 0, 0, 0},         {KeyCode::A, 0, 0, 0},
        {KeyCode::UpArrow, 1, 0, 0},    {KeyCode::Space, 0, 1, 0},     {KeyCode::LeftArrow, 0, 0, -1},
    };
    for (const Case& c : cases) {
        in.held = {c.key};
        const vehicle::DriveInput out = controls->Poll(*bus, 0.02f);
        // A brake at rest picks reverse, which swaps the pedals; only the press is looked at here.
        EXPECT_EQ(std::max(out.throttle, out.brake), std::max(c.throttle, c.brake)) << static_cast<int>(c.key);
        EXPECT_EQ(out.steer, c.steer) << static_cast<int>(c.key);
        in.held.clear();
        controls->Poll(*bus, 0.02f);
    }
}

TEST(KeyBindingsTest, StoredTextsAndRebinding) {
    using vehicle::KeyBindings;
    struct Case {
        const char* text;
        const char* reads;
    };
    const Case cases[] = {
        {"W,S,A,D", "W,S,A,D"}, {"I,K,J,L", "I,K,J,L"}, {"1,2,3,4", "1,2,3,4"},
        {"", "W,S,A,D"},                  // nothing stored
        {"I,K,J", "W,S,A,D"},             // too few
        {"I,K,J,L,M", "W,S,A,D"},         // too many
        {"I,I,J,L", "W,S,A,D"},           // one key for two actions
        {"C,S,A,D", "W,S,A,D"},           // C changes the camera
        {"i,k,j,l", "W,S,A,D"},           // names are capitals
        {"Space,S,A,D", "W,S,A,D"},       // not a letter or digit
        {"W, S,A,D", "W,S,A,D"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyBindings::FromText(c.text).Text(), c.reads) << c.text;

    KeyBindings keys;
    EXPECT_TRUE(keys.Bind(KeyBindings::Action::Gas, KeyCode::I));
    EXPECT_EQ(keys.Text(), "I,S,A,D");
    // Taking another action's key hands that action the key given up.
    EXPECT_TRUE(keys.Bind(KeyBindings::Action::Brake, KeyCode::A));
    EXPECT_EQ(keys.Text(), "I,A,S,D");
    for (KeyCode refused : {KeyCode::C, KeyCode::H, KeyCode::Q, KeyCode::E, KeyCode::Escape, KeyCode::Space,
                            KeyCode::UpArrow, KeyCode::None}) {
        EXPECT_FALSE(keys.Bind(KeyBindings::Action::Left, refused)) << static_cast<int>(refused);
        EXPECT_EQ(keys.Text(), "I,A,S,D");
    }
}

TEST(VehicleSettingsTest, ModeNumbersOutsideTheRangeChangeNothing) {
    auto& s = vehicle::VehicleSettings::Instance();
    s.Reset();
    EXPECT_TRUE(s.SetMobileController(2));
    EXPECT_EQ(s.mobileController, vehicle::MobileController::SteeringWheel);
    // A refused number reports false and leaves the earlier choice in place, on both sides of the
    // range.
    EXPECT_FALSE(s.SetMobileController(4));
    EXPECT_FALSE(s.SetMobileController(-1));
    EXPECT_EQ(s.mobileController, vehicle::MobileController::SteeringWheel);
    // With one entry just index 0 is valid; an index past the end or below zero yields an empty
    // name instead of reading outside the list.
    s.changableWheels = {"WheelA"};
    EXPECT_EQ(s.ChangableWheel(0), "WheelA");
    EXPECT_EQ(s.ChangableWheel(1), "");
    EXPECT_EQ(s.ChangableWheel(-1), "");
    s.Reset();
}
