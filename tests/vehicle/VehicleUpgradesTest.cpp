// The garage's upgrade levels through the real driving package: level 10 engines pull away
// sooner, level 10 tyres hold a tighter circle, stiffer suspension sits lower, and stored
// levels outside 0..10 cannot make an absurd bus.
#include "vehicle/VehicleUpgrades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "TestBus.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleSettings.h"

using testing_support::FlatGround;
using vehicle::UpgradeLevels;
using vehicle::VehicleController;

namespace {
class VehicleUpgrades : public ::testing::Test {
protected:
    void SetUp() override { vehicle::VehicleSettings::Instance().Reset(); }
    void TearDown() override { vehicle::PlayerVehicles::ClearHooks(); }
};

// Simulated seconds from rest to 50 km/h at full throttle.
float TimeTo50(const UpgradeLevels& levels) {
    FlatGround scene;
    VehicleController* bus = vehicle_test::MakeBus();
    bus->ApplyUpgrades(levels);
    scene.Seconds(2);
    bus->SetInput({1, 0, 0, 0});
    for (int i = 1; i < 3000; ++i) {
        scene.Steps(1);
        if (bus->speedKmh() >= 50) return static_cast<float>(i) * 0.02f;
    }
    return -1;
}

// The tightest circle the bus holds at 55 km/h: the steering winds on slowly while the
// throttle holds the speed; the radius (speed / yaw rate over half a second) is taken only
// while the speed is held.
float CircleRadius(const UpgradeLevels& levels) {
    FlatGround scene;
    VehicleController* bus = vehicle_test::MakeBus();
    bus->ApplyUpgrades(levels);
    scene.Seconds(2);
    bus->SetInput({1, 0, 0, 0});
    for (int i = 0; i < 3000 && bus->speedKmh() < 55; ++i) scene.Steps(1);
    auto* body = bus->GetComponent<engine::RigidBody>();
    float tightest = 1e9f, yawSum = 0, speedSum = 0;
    std::vector<std::pair<float, float>> window;
    for (int i = 0; i < 1000; ++i) {
        const float v = bus->speedKmh();
        const float throttle = std::clamp((55 - v) * 0.4f + 0.4f, 0.f, 1.f);
        bus->SetInput({throttle, v > 58 ? 0.3f : 0.f, std::min(1.f, i / 750.f), 0});
        scene.Steps(1);
        window.push_back({bus->speedKmh() / 3.6f, std::abs(body->angularVelocity().y)});
        speedSum += window.back().first;
        yawSum += window.back().second;
        if (window.size() > 25) {
            speedSum -= window.front().first;
            yawSum -= window.front().second;
            window.erase(window.begin());
            if (speedSum / 25 * 3.6f >= 53 && yawSum > 1e-3f)
                tightest = std::min(tightest, speedSum / yawSum);
        }
    }
    return tightest;
}
}  // namespace

TEST_F(VehicleUpgrades, EngineLevelTenReachesFiftySooner) {
    const float base = TimeTo50({});
    const float tuned = TimeTo50({10, 0, 0});
    std::printf("0-50 km/h: %.2f s at engine level 0, %.2f s at level 10\n", base, tuned);
    ASSERT_GT(base, 0);
    ASSERT_GT(tuned, 0);
    EXPECT_LT(tuned, base * 0.92f);
    EXPECT_GT(tuned, base * 0.6f);  // clear, not absurd
}

TEST_F(VehicleUpgrades, TyreLevelTenHoldsATighterCircle) {
    const float base = CircleRadius({});
    const float tuned = CircleRadius({0, 10, 0});
    std::printf("tightest circle at 55 km/h: %.1f m at tyre level 0, %.1f m at level 10\n", base, tuned);
    EXPECT_LT(tuned, base * 0.93f);
    EXPECT_GT(tuned, base * 0.75f);
}

TEST_F(VehicleUpgrades, SuspensionLevelTenSitsLowerOnStifferSprings) {
    float height[2];
    for (int i = 0; i < 2; ++i) {
        FlatGround scene;
        VehicleController* bus = vehicle_test::MakeBus();
        bus->ApplyUpgrades({0, 0, i ? 10.f : 0.f});
        scene.Seconds(3);
        height[i] = bus->transform().position().y;
        if (i) {
            EXPECT_GT(bus->tuning.suspensionStiffness, 30.f * 1.25f);
            EXPECT_GT(bus->tuning.suspensionDampingRelax, 4.5f * 1.2f);
        }
    }
    std::printf("ride height: %.3f m at suspension level 0, %.3f m at level 10\n", height[0], height[1]);
    // Lower by the shorter springs, and by less sag on the stiffer ones.
    EXPECT_LT(height[1], height[0] - 0.02f);
    EXPECT_GT(height[1], height[0] - 0.15f);
}

TEST_F(VehicleUpgrades, LevelsReplaceRatherThanAddAndStayInRange) {
    FlatGround scene;
    VehicleController* bus = vehicle_test::MakeBus();
    const float torque = bus->tuning.maxEngineTorque;
    bus->ApplyUpgrades({4, 0, 0});
    bus->ApplyUpgrades({4, 0, 0});
    EXPECT_FLOAT_EQ(bus->tuning.maxEngineTorque, torque * 1.1f);
    bus->ApplyUpgrades({});
    EXPECT_FLOAT_EQ(bus->tuning.maxEngineTorque, torque);

    const struct {
        float stored, level;
    } cases[] = {{-3, 0},
                 {2.7f, 2},
                 {10, 10},
                 {55, 10},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        const vehicle::UpgradeEffect e = vehicle::EffectOf({c.stored, c.stored, c.stored});
        EXPECT_FLOAT_EQ(e.torque, 1 + vehicle::kTorquePerLevel * c.level) << c.stored;
        EXPECT_FLOAT_EQ(e.grip, 1 + vehicle::kGripPerLevel * c.level) << c.stored;
        EXPECT_FLOAT_EQ(e.lowering, vehicle::kLoweringPerLevel * c.level) << c.stored;
    }
}
