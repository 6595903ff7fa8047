/*
 * Swaps wheels, attaches slip smoke and fits a caliper on a test bus, then checks the resulting
 * object tree after simulated time. Wheel prefabs are registered by name with a factory, and
 * ChangeWheels looks them up by that name. The wheel object stays throughout, while the model
 * beneath it is replaced, so parts meant to keep still hang from the wheel object.
 */
#include <gtest/gtest.h>

#include "TestBus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelModel.h"
#include "vehicle/WheelSlipSmoke.h"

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
    // Taken before the change, because afterwards this slot holds the new copy.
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
        // The radius comes from the prefab's WheelModel, replacing the 0.5 the bus was built with.
        EXPECT_FLOAT_EQ(bus->wheels[i].radius, 0.55f);
    }
    // The right-hand copies are turned round.
    EXPECT_NEAR(heard[1]->transform().localEulerAngles().y, 180.f, 0.01f);
    EXPECT_NEAR(heard[0]->transform().localEulerAngles().y, 0.f, 0.01f);
    EXPECT_FALSE(bus->ChangeWheels("NoSuchWheel", true));
    // The hook writes to the local vector by reference, so it is removed while that vector still
    // exists.
    vehicle::PlayerVehicles::RemoveHook(hook);
    scene.Seconds(2);  // the bus rides on the bigger wheels without trouble
    EXPECT_LT(std::abs(bus->speedKmh()), 1.f);
}

TEST(WheelOperationsTest, SlipSmokeShowsUnderSlippingWheelsInItsOneMaterial) {
    FlatGround scene;
    auto* bus = vehicle_test::MakeBus();
    auto smoke = std::make_shared<engine::Material>("Smoke");
    // The material is set before the first step runs.
    bus->gameObject().AddComponent<vehicle::WheelSlipSmoke>()->material = smoke;
    auto* effect = bus->GetComponent<vehicle::WheelSlipSmoke>();
    scene.Seconds(0.5f);
    ASSERT_NE(effect->Puff(3), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(effect->Puff(i)->activeSelf()) << "a bus at rest does not smoke";
    // A threshold below zero makes even a standing wheel pass, so no skid has to be driven.
    bus->smokeThreshold = -1;  // every wheel counts as slipping
    scene.Steps(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(effect->Puff(i)->activeSelf());
        EXPECT_EQ(effect->Puff(i)->GetComponent<engine::MeshRenderer>()->sharedMaterial(0), smoke.get());
    }
    EXPECT_EQ(effect->Puff(4), nullptr);
}

TEST(WheelOperationsTest, ACaliperRidesOnItsWheelWithoutSpinningAndGoesWithTheNextChange) {
    FlatGround scene;
    // This prefab has no WheelModel component, and the change must still succeed.
    engine::Resources::Register("CaliperWheel", [] { return engine::GameObject::Create("CaliperWheel"); });
    auto* bus = vehicle_test::MakeBus();
    scene.Seconds(0.5f);
    ASSERT_TRUE(bus->ChangeWheels("CaliperWheel", false));
    // Starts under the spinning model on purpose: SetCaliper has to move it to the wheel object.
    engine::GameObject* caliper = engine::GameObject::Create("Caliper", &bus->wheels[0].model->transform());
    caliper->transform().SetLocalPosition({0, 0.3f, 0});
    bus->SetCaliper(0, caliper);
    EXPECT_EQ(caliper->transform().parent(), &bus->wheels[0].wheel->transform());
    // Measured from the wheel's position, so driving and spring travel cancel out. A caliper
    // turning with the model would swing between +0.3 and -0.3 in y.
    const engine::Vector3 before =
        caliper->transform().position() - bus->wheels[0].wheel->transform().position();
    bus->SetInput({.throttle = 1});
    scene.Seconds(2);  // the wheels turn many times
    const engine::Vector3 after =
        caliper->transform().position() - bus->wheels[0].wheel->transform().position();
    EXPECT_GT(bus->speedKmh(), 5.f);
    EXPECT_NEAR(after.y, before.y, 0.03f);
    EXPECT_NEAR(before.y, 0.3f, 0.03f);
    ASSERT_TRUE(bus->ChangeWheels("CaliperWheel", false));
    scene.Steps(1);
    EXPECT_EQ(bus->wheels[0].caliper.Get(), nullptr);
    // Looking it up by name shows that the object itself is gone, not just unlinked from the
    // wheel.
    EXPECT_EQ(engine::GameObject::Find("Caliper"), nullptr);
}
