// Driving a 12-tonne bus on flat ground: pull-away, top speed, braking with and without
// anti-lock brakes, staying at rest, reverse, neutral and engine start. Times are simulated.
#include "vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "TestBus.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleSettings.h"

using testing_support::FlatGround;
using vehicle::DriveInput;
using vehicle::VehicleController;

namespace {

// Drives at full throttle until the speed is reached; the simulated seconds it took, or -1.
float TimeTo(FlatGround& scene, VehicleController& bus, float kmh, float limit) {
    // The input stays set after the return, so the bus keeps accelerating until the caller sends
    // another one.
    bus.SetInput({1, 0, 0, 0});
    for (float t = 0; t < limit; t += 0.02f) {
        scene.Steps(1);
        // The step has already run, so its 0.02 s is counted: success on the first step gives
        // 0.02, not 0. Time counts from this call, not from when the bus was at rest.
        if (bus.speedKmh() >= kmh) return t + 0.02f;
    }
    return -1;
}

// From 60 km/h, full brake: metres to a stop.
float StoppingDistance(bool abs) {
    // A fresh scene for each call keeps one run from affecting the next. The function returns a
    // float, where gtest's ASSERT macros cannot be used, so failure is passed back as -1.
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    bus->ABS = abs;
    // The engine starts by itself only after a delay of more than a second; these 2 s cover it and
    // let the bus settle on its springs.
    scene.Seconds(2);
    if (TimeTo(scene, *bus, 60, 60) < 0) return -1;
    const float z0 = bus->transform().position().z;
    bus->SetInput({0, 1, 0, 0});
    // At most 1000 steps, or 20 s. Speed is signed, so a slight roll backwards also ends the loop.
    for (int i = 0; i < 1000 && bus->speedKmh() > 0.1f; ++i) scene.Steps(1);
    return bus->transform().position().z - z0;
}

}  // namespace

class VehicleControllerTest : public ::testing::Test {
protected:
    // The settings are one shared instance, and a test may change the unit, so each test starts
    // and ends with a reset.
    void SetUp() override { vehicle::VehicleSettings::Instance().Reset(); }
    void TearDown() override {
        vehicle::VehicleSettings::Instance().Reset();
        // Hooks capture the test's local variables by reference and must not outlive them.
        vehicle::PlayerVehicles::ClearHooks();
    }
};

TEST_F(VehicleControllerTest, SpawnedBusBecomesTheActivePlayerVehicleAndStartsItsEngineAfterADelay) {
    FlatGround scene;
    int starts = 0, registrations = 0;
    // Both hooks go in before the bus is built, so that neither event can be missed.
    vehicle::PlayerVehicles::OnEngineStarted([&](VehicleController&) { ++starts; });
    vehicle::PlayerVehicles::OnRegistered([&](VehicleController&) { ++registrations; });
    auto* bus = vehicle_test::MakeBus();
    scene.Steps(1);
    EXPECT_EQ(vehicle::PlayerVehicles::Active(), bus);
    EXPECT_EQ(registrations, 1);
    EXPECT_FALSE(bus->engineRunning());
    scene.Seconds(1.0f);
    EXPECT_FALSE(bus->engineRunning());
    // The start falls between two checks: at 1.02 s the engine is still off, at 1.62 s it runs.
    scene.Seconds(0.6f);
    EXPECT_TRUE(bus->engineRunning());
    EXPECT_EQ(starts, 1);
}

TEST_F(VehicleControllerTest, NoDriveBeforeTheEngineRuns) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    // Set before the first simulation step, so the automatic start never happens in the 3 s that
    // follow.
    bus->autoStartEngine = false;
    bus->SetInput({1, 0, 0, 0});
    scene.Seconds(3);
    EXPECT_FALSE(bus->engineRunning());
    EXPECT_LT(std::abs(bus->speedKmh()), 0.5f);
    bus->StartEngine();
    // The throttle set earlier is still held, so the bus pulls away with no new input.
    scene.Seconds(4);
    EXPECT_TRUE(bus->engineRunning());
    EXPECT_GT(bus->speedKmh(), 3.f);
}

TEST_F(VehicleControllerTest, PullsAwaySmoothlyAndTopsOutNearOneHundred) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(2);
    bus->SetInput({1, 0, 0, 0});
    scene.Seconds(1);
    // A bus does not leap: the first second stays gentle.
    EXPECT_GT(bus->speedKmh(), 1.f);
    EXPECT_LT(bus->speedKmh(), 9.f);
    // The added 1 is the second already driven at full throttle. If 50 km/h is never reached, -1 +
    // 1 gives 0, which fails the lower limit below.
    const float t50 = TimeTo(scene, *bus, 50, 30) + 1;
    std::printf("0-50 km/h: %.2f s\n", t50);
    EXPECT_GT(t50, 7.f);
    EXPECT_LT(t50, 18.f);
    scene.Seconds(60);
    std::printf("top speed: %.1f km/h\n", bus->speedKmh());
    EXPECT_GT(bus->speedKmh(), 95.f);
    EXPECT_LT(bus->speedKmh(), 102.f);
    EXPECT_NEAR(bus->transform().position().x, 0.f, 0.5f);  // straight on a flat road
}

TEST_F(VehicleControllerTest, BrakesHardToAStopAndAntiLockBrakesStopShorter) {
    const float withAbs = StoppingDistance(true);
    const float without = StoppingDistance(false);
    std::printf("stopping from 60 km/h: %.1f m with ABS, %.1f m without\n", withAbs, without);
    EXPECT_GT(withAbs, 12.f);
    EXPECT_LT(withAbs, 25.f);
    // Anti-lock must win by more than 2 m. This also catches a run without it that returned -1.
    EXPECT_LT(withAbs + 2.f, without);
    EXPECT_LT(without, 35.f);
}

TEST_F(VehicleControllerTest, LockedWheelsOnlyWithoutAntiLockBrakes) {
    for (bool abs : {true, false}) {
        FlatGround scene;
        auto* bus = vehicle_test::MakeBus();
        bus->ABS = abs;
        scene.Seconds(2);
        ASSERT_GT(TimeTo(scene, *bus, 40, 40), 0);
        bus->SetInput({0, 1, 0, 0});
        // 10 steps are 0.2 s: time for the wheels to lock, while a bus braked from about 11 m/s is
        // still moving.
        scene.Steps(10);
        int locked = 0;
        for (int w = 0; w < bus->WheelCount(); ++w) locked += bus->WheelLocked(w) ? 1 : 0;
        EXPECT_EQ(locked, abs ? 0 : 4) << "ABS " << abs;
        EXPECT_EQ(bus->WheelSmoke(0), !abs);
    }
}

TEST_F(VehicleControllerTest, StaysAtRestOnFlatGround) {
    // The first pass holds the brake throughout; the second lets go, so the bus must stay put with
    // no pedal pressed.
    for (float brake : {1.f, 0.f}) {
        FlatGround scene;
        auto* bus = vehicle_test::MakeBus();
        scene.Seconds(2);
        ASSERT_GT(TimeTo(scene, *bus, 30, 30), 0);
        bus->SetInput({0, 1, 0, 0});
        int steps = 0;
        while (bus->speedKmh() > 0.05f && steps < 1000) {
            scene.Steps(1);
            ++steps;
        }
        // Lets the body stop pitching after the stop, before the reference position is taken.
        scene.Seconds(1);
        EXPECT_LT(std::abs(bus->speedKmh()), 1.f);
        bus->SetInput({0, brake, 0, 0});
        const engine::Vector3 p0 = bus->transform().position();
        float worst = 0;
        for (int i = 0; i < 500; ++i) {
            scene.Steps(1);
            // Drift compares only the end points; the worst speed also catches rocking that
            // returns to where it began.
            worst = std::max(worst, std::abs(bus->speedKmh()));
        }
        const float drift = glm::length(bus->transform().position() - p0);
        std::printf("rest over 10 s, brake %.0f: drift %.4f m, worst speed %.3f km/h\n", brake, drift, worst);
        EXPECT_LT(drift, 0.01f);
        EXPECT_LT(worst, 1.f);
    }
}

TEST_F(VehicleControllerTest, ReversesInReverseGear) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(2);
    bus->StartGearChange(-1);
    scene.Seconds(1);
    // Throttle before the change is complete would test the wrong gear, so the test stops here if
    // reverse is not in.
    ASSERT_EQ(bus->gearbox().currentGear(), -1);
    bus->SetInput({1, 0, 0, 0});
    scene.Seconds(8);
    EXPECT_LT(bus->speedKmh(), -5.f);
    EXPECT_GT(bus->speedKmh(), -17.f);  // reverse is slow
    EXPECT_LT(bus->transform().position().z, -5.f);
}

TEST_F(VehicleControllerTest, NeutralKeepsTheGearAndPassesNoDrive) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(2);
    bus->SetSemiAutomatic();
    bus->StartGearChange(0);
    bus->SetNeutral(true);
    bus->SetInput({1, 0, 0, 0});
    scene.Seconds(3);
    EXPECT_EQ(bus->gearbox().currentGear(), 0);
    EXPECT_TRUE(bus->gearbox().neutral());
    EXPECT_LT(std::abs(bus->speedKmh()), 1.f);
    // Throttle is still held from before, so leaving neutral alone must set the bus moving.
    bus->SetNeutral(false);
    scene.Seconds(3);
    EXPECT_GT(bus->speedKmh(), 5.f);
}

TEST_F(VehicleControllerTest, TurnsTightlyAtLowSpeed) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(2);
    bus->SetInput({0.3f, 0, 1, 0});
    float minX = 0, maxX = 0;
    for (int i = 0; i < 2000; ++i) {
        scene.Steps(1);
        // Keeps the speed around 8 to 12 km/h. Between the limits the last input stands, which
        // avoids switching on every step. At 10 km/h the 40 s cover about 111 m, more than the 82
        // m round a 26 m circle, so the x span takes in the whole diameter.
        if (bus->speedKmh() > 12)
            bus->SetInput({0, 0, 1, 0});
        else if (bus->speedKmh() < 8)
            bus->SetInput({0.3f, 0, 1, 0});
        minX = std::min(minX, bus->transform().position().x);
        maxX = std::max(maxX, bus->transform().position().x);
    }
    // Positive steer turns right (+x); the circle's diameter stays under 26 m.
    EXPECT_GT(maxX, 5.f);
    EXPECT_LT(maxX - minX, 26.f);
}

TEST_F(VehicleControllerTest, SpeedReadsInTheSettingsUnit) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(2);
    ASSERT_GT(TimeTo(scene, *bus, 40, 40), 0);
    const float kmh = bus->speedKmh();
    EXPECT_NEAR(bus->speed(), kmh, 1e-4f);
    vehicle::VehicleSettings::Instance().units = vehicle::SpeedUnit::MPH;
    // No step runs between the two readings, so only the unit differs: 40 km/h would read as about
    // 24.85.
    EXPECT_NEAR(bus->speed(), kmh * 0.621371f, 1e-3f);
}

TEST_F(VehicleControllerTest, SuspensionTargetLowersTheBus) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(3);
    const float mid = bus->transform().position().y;
    // Target 1 is the lowest setting and 0 the highest; the starting height lies between, at least
    // 8 cm from either.
    bus->SetAllSuspensionsTargetPos(1);
    scene.Seconds(3);
    EXPECT_LT(bus->transform().position().y, mid - 0.08f);
    bus->SetAllSuspensionsTargetPos(0);
    scene.Seconds(3);
    EXPECT_GT(bus->transform().position().y, mid + 0.08f);
    bus->SetFrontCambers(5);
    bus->SetRearCambers(-3);
    EXPECT_FLOAT_EQ(bus->camber(0), 5);
    EXPECT_FLOAT_EQ(bus->camber(3), -3);
}
