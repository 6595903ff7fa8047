// Coming to rest at a stand: the air brakes hiss and, with vibration on, the gamepad shakes.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "game/audio/AirBrakeSound.h"
#include "game/route/RouteFixture.h"

using game::PrefManager;
using route_test::RouteWorld;

// Parks a bus at the first stand and counts brake sounds and gamepad shakes, once with both
// options on and once with both off. Each case builds its own world, stores the options before
// loading the route, then runs it.
TEST(StandArrival, TheAirBrakesHissAndTheGamepadShakesOnceWhenTheBusStopsInTheZone) {
    const struct {
        int soundEffect, vibration;
        uint64_t hisses, shakes;
    } cases[] = {{1, 1, 1, 1}, {0, 0, 0, 0}};
    for (const auto& k : cases) {
        route_test::Options options;
        options.audio = true;
        RouteWorld w(options);
        auto* input = w.runtime.AddSystem<engine::InputSystem>();
        PrefManager::SetsoundEffect(k.soundEffect);
        PrefManager::SetSettingVibration(k.vibration);
        w.Load();
        game::AirBrakeSound* brakes = nullptr;
        {
            engine::Runtime::BuildScope batch;
            auto* holder = engine::GameObject::Create("AirBrakes", &w.bus()->transform());
            brakes = holder->AddComponent<game::AirBrakeSound>();
            brakes->clip = route_test::Tone("Air Brake");
        }
        // Half a second away from the stand must stay silent, so the later count belongs to the
        // stop alone. Thirty frames at rest then show that the hiss does not repeat.
        w.Run(0.5f);
        EXPECT_EQ(brakes->source()->playCount(), 0u);
        w.ParkAt(0);
        w.Frames(30);
        EXPECT_EQ(brakes->source()->playCount(), k.hisses) << k.soundEffect;
        EXPECT_EQ(input->rumbleCount(), k.shakes) << k.vibration;
    }
}
