// The manual gear lever and position buttons on a test bus.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/settings/ManualGear.h"
#include "support/FlatGround.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/TestBus.h"

using engine::Color;
using engine::GameObject;
using game::ManualGear;

namespace {

struct LeverWorld {
    LeverWorld() {
        engine::Runtime::BuildScope batch;
        GameObject* control = GameObject::Create("ManualGearControl");
        gear = control->AddComponent<ManualGear>();
        lever = GameObject::Create("GearLever", &control->transform())->AddComponent<engine::Slider>();
        lever->SetRange(-1, 1);
        for (const char* name : {"D", "N", "R"})
            gear->GearBg.emplace_back(
                GameObject::Create(name, &control->transform())->AddComponent<engine::Image>());
    }
    // A bus that has settled on the ground, in a middle gear of its semi-automatic box.
    vehicle::VehicleController* Bus() {
        bus = vehicle_test::MakeBus();
        ground.Seconds(2);
        bus->SetSemiAutomatic();
        bus->gearbox().ForceGear(2);
        return bus;
    }
    Color Bg(int i) const { return gear->GearBg[static_cast<size_t>(i)]->color; }

    testing_support::FlatGround ground;
    ManualGear* gear = nullptr;
    engine::Slider* lever = nullptr;
    vehicle::VehicleController* bus = nullptr;
};

}  // namespace

TEST(ManualGear, ShiftsOnlyStrictlyPastTheThresholds) {
    const struct {
        float value;
        int gear;
    } cases[] = {{0.9f, 2}, {0.91f, 3}, {-0.9f, 2}, {-0.91f, 1}, {0.f, 2}, {1.f, 3}, {-1.f, 1}};
    for (const auto& k : cases) {
        LeverWorld w;
        auto* bus = w.Bus();
        w.gear->ChangeGear(k.value);
        EXPECT_EQ(bus->gearbox().targetGear(), k.gear) << k.value;
        EXPECT_EQ(w.gear->isChangeGear, k.gear == 2) << k.value;
    }
}

TEST(ManualGear, AHeldPushShiftsOnceAndTheReleaseCentresAndReArms) {
    LeverWorld w;
    auto* bus = w.Bus();
    for (float v : {0.95f, 1.f, 1.f, 0.97f}) w.gear->ChangeGear(v);
    EXPECT_EQ(bus->gearbox().targetGear(), 3);
    w.lever->SetValue(1);
    w.gear->ResetValue(w.lever);
    EXPECT_FLOAT_EQ(w.lever->value(), 0.f);
    EXPECT_TRUE(w.gear->isChangeGear);
    w.gear->ChangeGear(1);
    EXPECT_EQ(bus->gearbox().targetGear(), 4);
    w.gear->ResetValue(w.lever);
    w.gear->ChangeGear(-1);
    w.gear->ChangeGear(-1);
    EXPECT_EQ(bus->gearbox().targetGear(), 3);
}

TEST(ManualGear, WithoutAVehicleAPushDisarmsAndTheReleaseReArms) {
    LeverWorld w;
    ASSERT_EQ(vehicle::PlayerVehicles::Active(), nullptr);
    w.gear->ChangeGear(1);
    EXPECT_FALSE(w.gear->isChangeGear);
    w.gear->ResetValue(w.lever);
    EXPECT_TRUE(w.gear->isChangeGear);
    w.gear->ResetValue(nullptr);  // a release without its lever still re-arms
    EXPECT_TRUE(w.gear->isChangeGear);
    // The buttons only whiten their backgrounds.
    w.gear->GearBg[0]->color = Color{0, 1, 0, 1};
    w.gear->Gear(0);
    EXPECT_EQ(w.Bg(0), Color::White());
}

TEST(ManualGear, PositionButtonsSetTheBoxAndTheirColours) {
    LeverWorld w;
    auto* bus = w.Bus();
    const Color white = Color::White();
    // Reverse: the change starts and the neutral flag is cleared before it completes.
    bus->SetNeutral(true);
    w.gear->Gear(2);
    EXPECT_EQ(bus->gearbox().mode(), vehicle::GearboxMode::SemiAutomatic);
    EXPECT_TRUE(bus->gearbox().changingGear());
    EXPECT_FALSE(bus->gearbox().neutral());
    EXPECT_EQ(bus->gearbox().targetGear(), -1);
    EXPECT_EQ(w.Bg(2), Color(1, 0, 0, 1));
    EXPECT_EQ(w.Bg(0), white);
    EXPECT_EQ(w.Bg(1), white);
    // Drive, then neutral keeps the gear and only raises the flag; drive again clears it.
    w.gear->Gear(0);
    w.ground.Seconds(1);
    EXPECT_EQ(bus->gearbox().currentGear(), 0);
    EXPECT_EQ(w.Bg(0), Color(0, 1, 0, 1));
    w.gear->Gear(1);
    EXPECT_EQ(bus->gearbox().currentGear(), 0);
    EXPECT_FALSE(bus->gearbox().changingGear());
    EXPECT_TRUE(bus->gearbox().neutral());
    EXPECT_EQ(w.Bg(1), Color(0, 0, 1, 1));
    EXPECT_EQ(w.Bg(0), white);
    w.gear->Gear(0);
    EXPECT_FALSE(bus->gearbox().neutral());
    EXPECT_EQ(w.Bg(0), Color(0, 1, 0, 1));
    EXPECT_EQ(w.Bg(1), white);
    // Any other position whitens all three and changes nothing else.
    w.gear->Gear(5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Bg(i), white);
    EXPECT_EQ(bus->gearbox().currentGear(), 0);
}
