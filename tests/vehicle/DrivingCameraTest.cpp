/*
 * Runs the driving camera in a simulated flat scene with a real bus and checks where it ends up
 * and which mode it reports. The parked tests let the scene run between flag changes, because the
 * view swings round over time, then read both the orbit yaw and the camera's actual transform. The
 * mode test steps through the cycle and records what the hook hears.
 */
#include "vehicle/DrivingCamera.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestBus.h"
#include "engine/core/GameObject.h"
#include "vehicle/PlayerVehicles.h"

using testing_support::FlatGround;
using vehicle::CameraMode;
using vehicle::DrivingCamera;

namespace {
// Zero degrees points along +z and positive angles turn toward +x. The result lies between -180
// and 180, so it is compared through DeltaAngle.
float YawOfForward(const engine::Transform& t) {
    const engine::Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
}
}  // namespace

class DrivingCameraTest : public ::testing::TestWithParam<float> {};

TEST_P(DrivingCameraTest, ParkedFlagHoldsTheChaseViewAtMinus45DegreesFromTheHeading) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus({5, 0.1f, 5}, GetParam());
    auto* cam = engine::GameObject::Create("VehicleCamera")->AddComponent<DrivingCamera>();
    scene.Seconds(1);
    const float heading = vehicle_test::Heading(*bus);
    // DeltaAngle takes the short way round; for the 200 degree heading a plain subtraction could
    // be off by a full turn.
    EXPECT_NEAR(engine::DeltaAngle(heading, cam->orbitYaw()), 0.f, 0.5f);
    cam->isParked = true;
    scene.Seconds(3);
    EXPECT_NEAR(engine::DeltaAngle(heading, cam->orbitYaw()), -45.f, 0.5f);
    EXPECT_NEAR(engine::DeltaAngle(heading, YawOfForward(cam->transform())), -45.f, 0.5f);
    // Placed behind the bus along that yaw, at the third-person distance and height.
    const engine::Vector3 offset = cam->transform().position() - bus->transform().position();
    EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), cam->tpsDistance, 0.1f);
    EXPECT_NEAR(offset.y, cam->tpsHeight, 0.1f);
    cam->isParked = false;
    scene.Seconds(3);
    EXPECT_NEAR(engine::DeltaAngle(heading, cam->orbitYaw()), 0.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Headings, DrivingCameraTest, ::testing::Values(0.f, 90.f, 200.f, -30.f));

TEST(DrivingCameraModes, ModeChangesReachTheHookAndCycle) {
    FlatGround scene;
    vehicle_test::MakeBus();
    auto* cam = engine::GameObject::Create("VehicleCamera")->AddComponent<DrivingCamera>();
    std::vector<CameraMode> heard;
    cam->onModeChanged = [&](CameraMode m) { heard.push_back(m); };
    cam->ChangeCamera(CameraMode::ThirdPerson);  // no change, no call
    EXPECT_TRUE(heard.empty());
    // Six steps make one full round from ThirdPerson back to itself.
    for (int i = 0; i < 6; ++i) {
        cam->NextCamera();
        scene.Steps(1);
    }
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[0], CameraMode::FirstPerson);
    EXPECT_EQ(heard[4], CameraMode::Top);
    EXPECT_EQ(heard[5], CameraMode::ThirdPerson);
    // A number outside the modes is ignored instead of stored.
    cam->ChangeCamera(static_cast<CameraMode>(17));
    EXPECT_EQ(cam->mode(), CameraMode::ThirdPerson);
}
