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
    bool Key(KeyCode k) const override { return held.count(k) > 0; }
    bool KeyDown(KeyCode k) const override { return down.count(k) > 0; }
    bool KeyUp(KeyCode k) const override { return up.count(k) > 0; }
    float GamepadAxis(engine::GamepadAxis a) const override {
        return a == engine::GamepadAxis::TriggerRight ? triggerRight : 0.f;
    }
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
    s.Reset();
}

TEST(OnScreenControlsTest, SteeringWheelReturnsToCentreAtItsSpeed) {
    vehicle::SteeringWheelControl w;
    w.maxAngle = 270;
    w.returnSpeed = 2;
    w.Grab();
    w.TurnBy(500);
    EXPECT_FLOAT_EQ(w.value(), 1);
    w.Tick(1);
    EXPECT_FLOAT_EQ(w.angle(), 270);  // held: stays
    w.Let();
    w.Tick(0.5f);  // 2 x 180 deg/s for half a second
    EXPECT_FLOAT_EQ(w.angle(), 90);
    w.Tick(1);
    EXPECT_FLOAT_EQ(w.angle(), 0);
}

TEST(OnScreenControlsTest, JoystickAndTiltHaveNeutralZones) {
    vehicle::JoystickControl j;
    j.radius = 100;
    j.Grab();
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
    const Case cases[] = {{0, 2.5f, 0},        {0.04f, 2.5f, 0},      {-0.05f, 2.5f, 0},
                          {0.25f, 2.5f, 0.5f}, {-0.25f, 2.5f, -0.5f}, {0.9f, 2.5f, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(vehicle::TiltSteering::Steer({c.x, 0, -1}, c.sensitivity), c.steer, 1e-5f) << c.x;
}

TEST(VehicleSettingsTest, ModeNumbersOutsideTheRangeChangeNothing) {
    auto& s = vehicle::VehicleSettings::Instance();
    s.Reset();
    EXPECT_TRUE(s.SetMobileController(2));
    EXPECT_EQ(s.mobileController, vehicle::MobileController::SteeringWheel);
    EXPECT_FALSE(s.SetMobileController(4));
    EXPECT_FALSE(s.SetMobileController(-1));
    EXPECT_EQ(s.mobileController, vehicle::MobileController::SteeringWheel);
    s.changableWheels = {"WheelA"};
    EXPECT_EQ(s.ChangableWheel(0), "WheelA");
    EXPECT_EQ(s.ChangableWheel(1), "");
    EXPECT_EQ(s.ChangableWheel(-1), "");
    s.Reset();
}
