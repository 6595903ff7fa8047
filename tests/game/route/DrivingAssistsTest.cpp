// The assists' rules on the player's input: the steering assist's lane keeping and stops, the
// speed hold at the road's limit, and the zone cue's one sound per arrival.
#include "game/route/DrivingAssists.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RouteFixture.h"
#include "support/FlatGround.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/InputSource.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/TestBus.h"
#include "vehicle/VehicleSettings.h"
#include "game/route/RouteHud.h"

namespace {
vehicle::DriveInput Input(float throttle, float brake, float steer) {
    vehicle::DriveInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    return in;
}
game::DriveCommand Lane(float throttle, float brake, float steer) {
    game::DriveCommand c;
    c.throttle = throttle;
    c.brake = brake;
    c.steer = steer;
    return c;
}
}  // namespace

TEST(DrivingAssistsTest, TheLaneKeeperSteersAndOnlyTheStopTakesThePedals) {
    struct Case {
        const char* what;
        vehicle::DriveInput player;
        game::DriveCommand lane;
        bool stopping, holding;
        float throttle, brake, steer;
    };
    const Case cases[] = {
        {"free road: the player's pedals, the lane's steering", Input(1, 0, -1), Lane(0.3f, 0, 0.2f), false, false, 1, 0,
         0.2f},
        {"free road, the player brakes", Input(0, 0.7f, 0), Lane(0.9f, 0, -0.1f), false, false, 0, 0.7f, -0.1f},
        {"free road, the lane would brake: not the player's business", Input(0.5f, 0, 0), Lane(0, 1, 0), false, false,
         0.5f, 0, 0},
        {"stopping: never more gas than the stop allows", Input(1, 0, 0), Lane(0.2f, 0, 0.05f), true, false, 0.2f, 0,
         0.05f},
        {"stopping: the stop's brake", Input(1, 0, 0), Lane(0, 0.1f, 0), true, false, 0, 0.1f, 0},
        {"stopping: never more gas than the player gives", Input(0, 0, 0), Lane(0.6f, 0, 0), true, false, 0, 0, 0},
        {"stopping: the player's harder brake stays", Input(0, 0.9f, 0), Lane(0, 0.1f, 0), true, false, 0, 0.9f, 0},
        {"door open: held braked whatever the gas", Input(1, 0, 0.4f), Lane(0.8f, 0, 0.3f), true, true, 0, 1, 0.3f},
    };
    for (const Case& c : cases) {
        vehicle::DriveInput in = c.player;
        game::DrivingAssists::Blend(in, c.lane, c.stopping, c.holding);
        EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.what;
        EXPECT_FLOAT_EQ(in.brake, c.brake) << c.what;
        EXPECT_FLOAT_EQ(in.steer, c.steer) << c.what;
    }
}

namespace {
// The gas key held, nothing else.
class GasHeld : public vehicle::InputSource {
public:
    bool Key(engine::KeyCode k) const override { return k == engine::KeyCode::W; }
    bool KeyDown(engine::KeyCode) const override { return false; }
    bool KeyUp(engine::KeyCode) const override { return false; }
    float GamepadAxis(engine::GamepadAxis) const override { return 0; }
    engine::Vector3 Acceleration() const override { return {0, 0, -1}; }
};
}  // namespace

// A real bus on the flat with the gas held down: with the speed hold it settles at the road's
// limit, in either speed unit; without it, it runs on past.
TEST(DrivingAssistsTest, WithTheGasHeldTheSpeedHoldKeepsTheBusAtTheLimit) {
    struct Case {
        bool hold;
        vehicle::SpeedUnit unit;
    };
    for (const Case c : {Case{true, vehicle::SpeedUnit::KMH}, Case{true, vehicle::SpeedUnit::MPH},
                         Case{false, vehicle::SpeedUnit::KMH}}) {
        SCOPED_TRACE(testing::Message() << c.hold << " " << static_cast<int>(c.unit));
        vehicle::VehicleSettings::Instance().Reset();
        vehicle::VehicleSettings::Instance().units = c.unit;
        testing_support::FlatGround scene;
        auto* bus = vehicle_test::MakeBus();
        GasHeld gas;
        auto* holder = engine::GameObject::Create("Controls");
        auto* controls = holder->AddComponent<vehicle::DrivingControls>();
        controls->input = &gas;
        auto* assists = holder->AddComponent<game::DrivingAssists>();
        assists->speedHold = c.hold;
        assists->speedLimitKmh = 30;
        controls->assist = [assists](vehicle::DriveInput& in, const vehicle::VehicleController& v) {
            assists->Adjust(in, v);
        };
        float fastest = 0;
        for (int s = 0; s < 40; ++s) {
            scene.Seconds(1);
            if (s >= 20) fastest = std::max(fastest, bus->speedKmh());
        }
        if (c.hold) {
            EXPECT_LT(fastest, 31.f);
            EXPECT_GT(bus->speedKmh(), 27.f);
        } else {
            EXPECT_GT(fastest, 40.f);
        }
    }
    vehicle::VehicleSettings::Instance().Reset();
}

TEST(DrivingAssistsTest, TheSpeedHoldEasesTheThrottleOffAtTheLimit) {
    struct Case {
        float throttle, limit, speed, held;
    };
    const Case cases[] = {
        {1, 50, 20, 1},       // far below: all the gas
        {1, 50, 49.5f, 0.5f}, // closing in: easing off
        {1, 50, 50, 0},       // at the limit: none
        {1, 50, 58, 0},       // above (downhill): none, and no reverse throttle either
        {0.3f, 50, 49, 0.3f}, // less than the hold allows: as pressed
        {0, 50, 10, 0},       // no gas: none
        {1, 50, std::nanf(""), 1},  // no reading: left alone
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::DrivingAssists::HeldThrottle(c.throttle, c.limit, c.speed), c.held)
            << c.throttle << " at " << c.speed << " of " << c.limit;
}

// The zone cue: one "In Zone" sound as the fourth wheel corner comes into the active
// stand's zone (while the bus still rolls, before it has stopped), none while it stays inside;
// nothing while the option is off. The corner
// shapes follow the same flags: a tick inside, a cross outside.
TEST(ZoneAssists, TheCueSoundsOncePerArrivalAndTheShapesFollowTheCorners) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        route_test::RouteWorld w({.audio = true});
        w.Load();
        w.Frame();
        game::AudioManager* audio = game::AudioManager::Instance.Get();
        ASSERT_NE(audio, nullptr);
        ASSERT_EQ(audio->audioDatas[7].ClipName, game::RouteHud::kZoneCueClip);
        engine::AudioSource* cue = audio->audioDatas[7]._mySource.Get();
        auto* hud = engine::GameObject::Create("Hud")->AddComponent<game::RouteHud>();
        hud->zoneCue = on;
        hud->cornerShapes = on;
        for (int i = 0; i < 4; ++i) {
            hud->shapeIn[i] = engine::GameObject::Create("In" + std::to_string(i));
            hud->shapeOut[i] = engine::GameObject::Create("Out" + std::to_string(i));
        }
        w.Frame();
        const uint64_t before = cue->playCount();
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(hud->shapeIn[i]->activeSelf());
            EXPECT_EQ(hud->shapeOut[i]->activeSelf(), on);
        }
        // Into the zone, rolling slowly along it so the door stays shut.
        const engine::Vector3 zone = w.Spawner(0)->parkZone->transform().position();
        auto roll = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                w.SetBusVelocity({0, 0, 1.5f});
                w.Frame();
            }
        };
        w.MoveBus(zone);
        roll(2);
        ASSERT_FALSE(w.DoorOpen());
        EXPECT_EQ(cue->playCount(), before + (on ? 1u : 0u));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(hud->shapeIn[i]->activeSelf(), on);
            EXPECT_FALSE(hud->shapeOut[i]->activeSelf());
        }
        roll(5);
        ASSERT_FALSE(w.DoorOpen());
        EXPECT_EQ(cue->playCount(), before + (on ? 1u : 0u));  // still inside: no second sound
        // Leaving clears the corners again.
        w.MoveBus(zone + engine::Vector3{0, 0, 40});
        w.Frames(5);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(hud->shapeIn[i]->activeSelf());
            EXPECT_EQ(hud->shapeOut[i]->activeSelf(), on);
        }
    }
}
