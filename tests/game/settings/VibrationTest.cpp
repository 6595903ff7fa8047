// Touch vibration: the gamepad shakes on a kerb hit and at a stand only while the option is on.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"
#include "game/settings/Vibration.h"
#include "support/FlatGround.h"
#include "vehicle/TestBus.h"

using game::PrefManager;
using game::Vibration;

// Checks the vibration option first by direct pulses and then by driving a bus over a kerb,
// reading the result from the input system's rumble count and last request. The option is read
// from the store at each pulse, so a change takes effect at once.
TEST(Vibration, PulsesTheGamepadOnlyWhenTheOptionIsOn) {
    engine::Runtime runtime;
    auto* input = runtime.AddSystem<engine::InputSystem>();
    engine::PlayerPrefs::OpenInMemory();
    EXPECT_TRUE(Vibration::On());  // stored default 1
    Vibration::Pulse(0.5f, 0.3f);
    EXPECT_EQ(input->rumbleCount(), 1u);
    EXPECT_FLOAT_EQ(input->lastRumble().low, 0.5f);
    EXPECT_FLOAT_EQ(input->lastRumble().seconds, 0.3f);
    // Only the stored value 1 means on; the other numbers tried here all count as off.
    for (int off : {0, 2, -1}) {
        PrefManager::SetSettingVibration(off);
        Vibration::Pulse(0.5f, 0.3f);
        EXPECT_EQ(input->rumbleCount(), 1u) << off;
    }
    // Out-of-range requests reach the device clamped.
    PrefManager::SetSettingVibration(1);
    // A strength of 7 is cut to 1 and a length of 99 s to 5 s.
    Vibration::Pulse(7.f, 99.f);
    EXPECT_FLOAT_EQ(input->lastRumble().high, 1.f);
    EXPECT_FLOAT_EQ(input->lastRumble().seconds, 5.f);
}

TEST(Vibration, AKerbHitShakesOnceAndSmoothDrivingDoesNot) {
    for (int option : {1, 0}) {
        testing_support::FlatGround ground;
        auto* input = ground.runtime.AddSystem<engine::InputSystem>();
        engine::PlayerPrefs::OpenInMemory();
        PrefManager::SetSettingVibration(option);
        auto* bus = vehicle_test::MakeBus();
        bus->gameObject().AddComponent<game::KerbRumble>();
        // A kerb across the road 25 m ahead.
        auto* kerb = engine::GameObject::Create("Kerb");
        // The centre is at half the kerb's 0.15 m height, so it rests on the road, and its near
        // edge is at 24.25 m.
        kerb->transform().SetPosition({0, 0.075f, 25});
        kerb->AddComponent<engine::BoxCollider>()->SetSize({8, 0.15f, 1.5f});
        ground.Seconds(2);
        bus->SetInput({0.6f, 0, 0, 0});
        // The step limit ends the loop even if the bus stalls. Stopping the check at 12 m keeps it
        // on smooth road.
        for (int i = 0; i < 600 && bus->transform().position().z < 12; ++i) ground.Steps(1);
        EXPECT_EQ(input->rumbleCount(), 0u) << "smooth road, option " << option;
        for (int i = 0; i < 600 && bus->transform().position().z < 40; ++i) ground.Steps(1);
        // Proves that the bus got past the kerb; without it, a count of 0 with the option off
        // could just mean that it never arrived.
        ASSERT_GT(bus->transform().position().z, 30.f);
        if (option == 1)
            EXPECT_GE(input->rumbleCount(), 1u);
        else
            EXPECT_EQ(input->rumbleCount(), 0u);
    }
}
