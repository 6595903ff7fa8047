#include <gtest/gtest.h>

#include "TestBus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelModel.h"

using testing_support::FlatGround;

TEST(WheelOperationsTest, ChangeWheelsHidesTheModelPlacesMirroredCopiesAndCallsTheHook) {
    FlatGround scene;
    engine::Resources::Register("TestWheel", [] {
        auto* o = engine::GameObject::Create("TestWheel");
        o->AddComponent<vehicle::WheelModel>()->radius = 0.55f;
        return o;
    });
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(1);
    engine::GameObject* oldModel = bus->wheels[0].model.Get();
    std::vector<engine::GameObject*> heard;
    const int hook = vehicle::PlayerVehicles::OnWheelsChanged(
        [&](vehicle::VehicleController&, const std::vector<engine::GameObject*>& copies) { heard = copies; });
    ASSERT_TRUE(bus->ChangeWheels("TestWheel", true));
    EXPECT_FALSE(oldModel->activeSelf());
    ASSERT_EQ(heard.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(heard[i]->transform().parent(), &bus->wheels[i].wheel->transform());
        EXPECT_EQ(bus->wheels[i].model.Get(), heard[i]);
        EXPECT_FLOAT_EQ(bus->wheels[i].radius, 0.55f);
    }
    // The right-hand copies are turned round.
    EXPECT_NEAR(heard[1]->transform().localEulerAngles().y, 180.f, 0.01f);
    EXPECT_NEAR(heard[0]->transform().localEulerAngles().y, 0.f, 0.01f);
    EXPECT_FALSE(bus->ChangeWheels("NoSuchWheel", true));
    vehicle::PlayerVehicles::RemoveHook(hook);
    scene.Seconds(2);  // the bus rides on the bigger wheels without trouble
    EXPECT_LT(std::abs(bus->speedKmh()), 1.f);
}
