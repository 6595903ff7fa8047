// The cockpit buttons and the route helpers: cruise target, wiper, mirror, horn, tow, the
// remaining-distance label, the minimap camera, save points, checkpoints and parking levels.
#include <gtest/gtest.h>

#include "RouteFixture.h"
#include "game/route/Minimap.h"
#include "game/route/ParkingCheckPoint.h"
#include "game/route/ParkingLevels.h"
#include "game/route/SavePoint.h"
#include "vehicle/CruiseControl.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/InputSource.h"
#include "vehicle/VehicleSettings.h"

using engine::GameObject;
using game::PrefManager;
using route_test::Options;
using route_test::RouteWorld;

namespace {
// Exact comparison works because the tints used here are made of 0 and 1, which floats hold
// exactly. Alpha has to be 1, so a faded button does not count as either state.
bool IsTint(const engine::Color& c, float r, float g, float b) {
    return c.r == r && c.g == g && c.b == b && c.a == 1.f;
}
// Green marks a button that is switched on.
bool On(const engine::Color& c) {
    return IsTint(c, 0, 1, 0);
}
// White leaves the button's picture in its own colours.
bool Off(const engine::Color& c) {
    return IsTint(c, 1, 1, 1);
}

// Stands in for a driver who touches nothing, so a throttle that Poll returns can only come from
// the cruise control.
class NoInput : public vehicle::InputSource {
public:
    bool Key(engine::KeyCode) const override { return false; }
    bool KeyDown(engine::KeyCode) const override { return false; }
    bool KeyUp(engine::KeyCode) const override { return false; }
    float GamepadAxis(engine::GamepadAxis) const override { return 0; }
    // A steady reading without any sideways part, so tilt adds no steering.
    engine::Vector3 Acceleration() const override { return {0, 0, -1}; }
};

// Makes a bare trigger volume; the caller adds the component that reacts to it. As a trigger it
// reports the bus entering without stopping it.
GameObject* TriggerBox(const std::string& name, const engine::Vector3& at, const engine::Vector3& size) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o;
}
}  // namespace

TEST(Cockpit, TheCruiseTargetStepsByFiveBetweenThirtyAndOneTwenty) {
    struct Case {
        int from;
        bool up;
        int want;
    };
    // The step is five and the result is held to the range: 118 + 5 = 123 becomes 120, 33 - 5 = 28
    // becomes 30, while 115 lands on 120 exactly.
    const Case cases[] = {{118, true, 120}, {120, true, 120}, {115, true, 120}, {33, false, 30},
                          {30, false, 30},  {35, false, 30},  {60, true, 65},   {60, false, 55}};
    // The settings object is shared by the whole process, so the unit is set here and not assumed;
    // it decides the limits of the range.
    vehicle::VehicleSettings::Instance().units = vehicle::SpeedUnit::KMH;
    RouteWorld w;
    w.Load();
    // The loop expects the controls to stay hidden, which holds only while cruise is off.
    ASSERT_FALSE(PrefManager::IsCruiseEnable());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
        // Set directly, because stepping by five from 60 would never reach 118 or 33.
        w.gm()->targetSpeed = c.from;
        w.gm()->ChangeSpeedLimit(c.up);
        EXPECT_EQ(w.gm()->targetSpeed, c.want);
        // Written even with cruise off and its controls hidden.
        EXPECT_EQ(w.ui->speedText->text(), std::to_string(c.want));
        EXPECT_FALSE(w.ui->speedChange->activeSelf());
    }
}

TEST(Cockpit, InMilesPerHourTheCruiseTargetStepsBetweenTheSameSpeeds) {
    // 30 to 120 km/h is 20 to 75 mph on the steps of five.
    struct Case {
        int from;
        bool up;
        int want;
    };
    // 30 km/h is about 18.6 mph and 120 km/h about 74.6 mph, and the nearest steps of five are 20
    // and 75. So 70 + 5 is still allowed, while 75 + 5 is held at 75.
    const Case cases[] = {{70, true, 75}, {75, true, 75}, {25, false, 20}, {20, false, 20}, {60, true, 65}};
    vehicle::VehicleSettings::Instance().units = vehicle::SpeedUnit::MPH;
    RouteWorld w;
    w.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
        w.gm()->targetSpeed = c.from;
        w.gm()->ChangeSpeedLimit(c.up);
        EXPECT_EQ(w.gm()->targetSpeed, c.want);
        EXPECT_EQ(w.ui->speedText->text(), std::to_string(c.want));
    }
    // The shared settings outlive this test, so the unit is put back for those that follow.
    vehicle::VehicleSettings::Instance().units = vehicle::SpeedUnit::KMH;
}

TEST(Cockpit, CruiseControlTogglesAndReEnablingReturnsToSixty) {
    RouteWorld w;
    w.Load();
    game::GameManager* gm = w.gm();
    // The button passes its own image to the call, which tints it to show the new state.
    auto* image = GameObject::Create("CruiseBtn")->AddComponent<engine::Image>();
    gm->CruiseControll(image);
    EXPECT_TRUE(PrefManager::IsCruiseEnable());
    EXPECT_TRUE(On(image->color));
    EXPECT_TRUE(w.ui->speedChange->activeSelf());
    EXPECT_EQ(gm->targetSpeed, 60);
    EXPECT_EQ(w.ui->speedText->text(), "60");
    // Three steps of five from 60 give 75, a value that differs from the starting one and can show
    // below whether it was kept.
    for (int i = 0; i < 3; ++i) gm->ChangeSpeedLimit(true);
    EXPECT_EQ(w.ui->speedText->text(), "75");
    gm->CruiseControll(image);
    EXPECT_FALSE(PrefManager::IsCruiseEnable());
    EXPECT_TRUE(Off(image->color));
    EXPECT_FALSE(w.ui->speedChange->activeSelf());
    EXPECT_EQ(gm->targetSpeed, 75);  // kept while off
    // Switching on again starts from 60 and does not resume the 75 that was still there while
    // cruise was off.
    gm->CruiseControll(image);
    EXPECT_EQ(gm->targetSpeed, 60);
    EXPECT_EQ(w.ui->speedText->text(), "60");
}

TEST(Cockpit, CruiseThrottleFollowsTheTargetAndTheSpeed) {
    vehicle::VehicleSettings::Instance().units = vehicle::SpeedUnit::KMH;
    // The results fit the target minus the speed, held between -1 and 1: 60 - 80 = -20 gives full
    // braking, 60 - 59.5 gives 0.5, and 60 - 10 = 50 gives full throttle.
    EXPECT_EQ(vehicle::CruiseControl::Throttle(60, 80), -1.f);
    EXPECT_FLOAT_EQ(vehicle::CruiseControl::Throttle(60, 59.5f), 0.5f);
    EXPECT_EQ(vehicle::CruiseControl::Throttle(60, 10), 1.f);
    // Through the driving controls, tied to the stored flag and the controller's target.
    for (const auto& [kmh, want] : std::vector<std::pair<float, float>>{{80.f, -1.f}, {59.5f, 0.5f}}) {
        SCOPED_TRACE(kmh);
        RouteWorld w;
        w.Load();
        // Called without a button image: the flag still has to change when there is nothing to
        // tint.
        w.gm()->CruiseControll(nullptr);
        ASSERT_TRUE(PrefManager::IsCruiseEnable());
        NoInput none;
        auto* controls = GameObject::Create("DrivingControls")->AddComponent<vehicle::DrivingControls>();
        controls->input = &none;
        engine::Ref<game::GameManager> g(w.gm());
        // The driving controls get the flag and the target through these two callbacks and so need
        // no knowledge of the game manager. Both are asked anew, so a later toggle takes effect.
        controls->cruiseEnabled = [] { return PrefManager::IsCruiseEnable(); };
        controls->cruiseTarget = [g] { return static_cast<float>(g->targetSpeed); };
        w.Frame();
        for (int i = 0; i < 6; ++i) {
            // The velocity is in metres per second, so km/h is divided by 3.6: 80 becomes about
            // 22.2. It is set again before each frame because the simulation would otherwise slow
            // the bus down.
            w.SetBusVelocity({0, 0, kmh / 3.6f});
            w.Frame();
        }
        w.SetBusVelocity({0, 0, kmh / 3.6f});
        w.runtime.Frame(0.02f);  // one more step, read before drag slows it further
        // Near the target the throttle changes by 1 for each km/h, so the tolerance of 0.02 allows
        // the measured speed to be off by only 0.02 km/h.
        EXPECT_NEAR(controls->Poll(*w.controller(), 0).throttle, want, 0.02f);
        w.gm()->CruiseControll(nullptr);  // off: the gas pedal (untouched) again
        EXPECT_EQ(controls->Poll(*w.controller(), 0).throttle, 0.f);
    }
}

TEST(Cockpit, WiperTintsItsButtonAndRunsTheWipers) {
    RouteWorld w;
    w.Load();
    game::GameManager* gm = w.gm();
    // The list holds the state expected after each press, starting from off. The third press shows
    // that the wipers can be started again after stopping.
    for (bool on : {true, false, true}) {
        gm->Wiper();
        EXPECT_EQ(gm->iswiper, on);
        EXPECT_TRUE(on ? On(w.ui->wiper->color) : Off(w.ui->wiper->color));
        // The button's tint and the flag are not enough: the bus's animator has to receive the
        // same state for the blades to move.
        EXPECT_EQ(w.way()->WipeAnimator->GetBool("wipe"), on);
    }
}

TEST(Cockpit, RightMirrorTogglesTheViewAndTheBusCamera) {
    RouteWorld w;
    w.Load();
    auto* image = GameObject::Create("MirrorBtn")->AddComponent<engine::Image>();
    ASSERT_FALSE(w.ui->rightMirror->activeSelf());
    // One call switches both the mirror on the screen and the camera on the bus that belongs to
    // it. They must change together.
    w.gm()->RightMirrir(image);
    EXPECT_TRUE(w.ui->rightMirror->activeSelf());
    EXPECT_TRUE(w.way()->rightCamera->activeSelf());
    EXPECT_TRUE(On(image->color));
    w.gm()->RightMirrir(image);
    EXPECT_FALSE(w.ui->rightMirror->activeSelf());
    EXPECT_FALSE(w.way()->rightCamera->activeSelf());
    EXPECT_TRUE(Off(image->color));
}

TEST(Cockpit, TheHornSoundsWhileHeld) {
    RouteWorld w({.audio = true});
    w.Load();
    w.Frame();
    // Sounds are found by their position in audioDatas, the horn at index 3, so reordering that
    // list would make this test listen to another sound.
    engine::AudioSource* horn = game::AudioManager::Instance->audioDatas[3]._mySource.Get();
    ASSERT_NE(horn, nullptr);
    w.gm()->Horn(true);
    w.Run(1.f);  // longer than the clip: it loops
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_TRUE(horn->loop());
    w.gm()->Horn(false);
    EXPECT_FALSE(horn->isPlaying());
    // Without a manager (it reads as absent at once) the horn stays silent.
    game::AudioManager::Instance->DestroyAudioManager();
    w.gm()->Horn(true);
    EXPECT_FALSE(horn->isPlaying());
    w.Frame();
}

TEST(Cockpit, TowPutsTheBusAtTheRespawnPointKeepingItsVelocity) {
    RouteWorld w;
    w.Load();
    w.Frame();
    // Away from the respawn point and turned by 45 degrees, so that both the position and the
    // heading have to be restored.
    w.MoveBus({30, 0, 80}, 45);
    w.Frame();
    const engine::Vector3 v{2, 0, 3};
    w.SetBusVelocity(v);
    // Only the difference is checked, so an ad shown earlier does not matter.
    const int before = w.ads.interstitials;
    w.gm()->Tow();
    EXPECT_LT(glm::distance(w.bus()->transform().position(), w.spawn0->position()), 1e-4f);
    // Brings the angle into a range around zero before comparing: a heading of 359.995 would
    // otherwise seem far from 0, but here (359.995 + 180) mod 360 - 180 gives -0.005.
    EXPECT_NEAR(std::fmod(w.bus()->transform().eulerAngles().y + 180.f, 360.f) - 180.f, 0.f, 1e-2f);
    // The velocity stays the same in world space; it is not turned along with the bus.
    EXPECT_LT(glm::distance(w.bus()->GetComponent<engine::RigidBody>()->velocity(), v), 1e-4f);
    EXPECT_EQ(w.ads.interstitials, before + 1);
    EXPECT_TRUE(w.ui->TaxiFadePanel->activeSelf());  // restarted
}

TEST(Cockpit, SavePointsAreOneShotAndMoveTheTowTarget) {
    RouteWorld w;
    w.Load();
    GameObject* first = TriggerBox("SavePoint", {0, 1, -20}, {6, 4, 2});
    first->AddComponent<game::SavePoint>();
    GameObject* second = TriggerBox("SavePoint", {0, 1, 60}, {6, 4, 2});
    second->AddComponent<game::SavePoint>();
    w.Frame();
    // A passenger-like object passing through is not the bus.
    GameObject* walker = TriggerBox("Rider", {0, 1, -20}, {0.5f, 0.5f, 0.5f});
    // Several frames give the physics time to report the overlap, so that no reaction really means
    // the object was ignored.
    w.Frames(3);
    EXPECT_TRUE(first->activeSelf());
    GameObject::Destroy(walker);
    w.MoveBus({0, 0, -20});
    w.Frames(3);
    // The save point switches itself off when taken, which is what makes it work only once.
    EXPECT_FALSE(first->activeSelf());
    // RespawnPoint refers to the save point's own transform and not to a copy of its position, so
    // the object has to go on existing after it is switched off.
    EXPECT_EQ(w.gm()->RespawnPoint, &first->transform());
    w.MoveBus({0, 0, 60});
    w.Frames(3);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(w.gm()->RespawnPoint, &second->transform());
    // The last save point taken decides where the bus goes, neither the first one nor the spawn
    // point.
    w.gm()->Tow();
    EXPECT_LT(glm::distance(w.bus()->transform().position(), second->transform().position()), 1e-4f);
}

TEST(Cockpit, CheckpointsAreOneShotAndLightTheNext) {
    RouteWorld w({.audio = true});
    w.Load();
    GameObject* a = TriggerBox("CheckA", {0, 1, -30}, {6, 4, 2});
    GameObject* b = TriggerBox("CheckB", {0, 1, 30}, {6, 4, 2});
    GameObject* c = TriggerBox("CheckC", {0, 1, 60}, {6, 4, 2});
    // The checkpoints form a chain from a to b to c. The last one has no successor set.
    a->AddComponent<game::ParkingCheckPoint>()->NextCheckPoint = b;
    b->AddComponent<game::ParkingCheckPoint>()->NextCheckPoint = c;
    // Only the first starts active. The others wait until the one before them switches them on.
    b->SetActive(false);
    c->SetActive(false);
    w.Frame();
    // The checkpoint sound is the entry at index 6 of audioDatas.
    engine::AudioSource* chime = game::AudioManager::Instance->audioDatas[6]._mySource.Get();
    // A corner collider is not the tagged bus.
    a->GetComponent<game::ParkingCheckPoint>()->OnTriggerEnter(
        *w.bus()->transform().children()[0]->gameObject().GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(chime->isPlaying());
    w.MoveBus({0, 0, -30});
    w.Frames(3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(chime->isPlaying());
    // The bus has to leave before it can enter again; staying inside would prove nothing about a
    // second pass.
    w.MoveBus({0, 0, -60});
    w.Frames(3);
    w.MoveBus({0, 0, -30});  // back through the first: it is gone
    w.Frames(3);
    EXPECT_FALSE(a->activeSelf());
    // Crossing the first place again must not move the chain on: c waits for b, which has not been
    // reached yet.
    EXPECT_FALSE(c->activeSelf());
    w.MoveBus({0, 0, 30});
    w.Frames(3);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    game::AudioManager::Instance->DestroyAudioManager();
    w.Frame();
}

TEST(Cockpit, AParkingLevelCompletesOnceHalfASecondAfterTheBusIsParked) {
    RouteWorld w;
    w.Load();
    // Placed 300 to the side, so the bus is not in the zone until the test moves it there.
    GameObject* zoneObject = TriggerBox("ParkingZone", {300, 1, 0}, {4, 3, 10});
    auto* zone = zoneObject->AddComponent<game::ParkZone>();
    auto* level = GameObject::Create("ParkingLevel")->AddComponent<game::ParkingLevels>();
    level->parkZone = zone;
    int completions = 0;
    level->onComplete = [&] { ++completions; };
    w.Frame();
    w.MoveBus({300, 0, 0});
    // completed() turns true as soon as the bus counts as parked, while onComplete follows after
    // the delay. The time is taken between the two.
    ASSERT_TRUE(w.RunUntil([&] { return level->completed(); }, 2.f));
    const double parked = w.Now();
    ASSERT_TRUE(w.RunUntil([&] { return completions == 1; }, 2.f));
    // The tolerance is 1.5 / 60 = 0.025 seconds, one and a half frames at 60 per second, since the
    // callback can only run on a frame.
    EXPECT_NEAR(w.Now() - parked, 0.5, 1.5 / 60.0);
    // Drives out and parks again. The two seconds that follow are well over the half-second delay,
    // so a second completion would have been counted.
    w.MoveBus({300, 0, -40});
    w.Frames(5);
    w.MoveBus({300, 0, 0});
    w.Run(2.f);
    EXPECT_EQ(completions, 1);
}

TEST(DistanceDisplay, FrozenUntilTheFirstDoorCloseThenCountsDownAndWraps) {
    RouteWorld w;
    w.Load();
    w.Frame();
    auto* tracker = w.bus()->GetComponent<game::CarDistanceTracker>();
    ASSERT_EQ(tracker->waypoints, w.waypoints0);
    EXPECT_FLOAT_EQ(tracker->remainingDistance, 300.f);
    // Passing path points before any door has closed changes nothing: the label keeps what the
    // screen file gives it.
    const std::string authored = w.ui->distanceTrackerText->text();
    for (float z : {-60.f, 40.f, 140.f}) {
        w.MoveBus({0, 0, z});
        w.Frames(3);
    }
    // The index stays at 0 although the bus went past three path points, because the level has not
    // started yet.
    EXPECT_EQ(tracker->currentWaypoint, 0);
    EXPECT_EQ(w.ui->distanceTrackerText->text(), authored);

    w.MoveBus({0, 0, -60});
    w.gm()->EnableCloseGateBtn();  // the first door close
    ASSERT_TRUE(w.gm()->isLevelStarted);
    // Each entry pairs the z the bus is moved to with the label expected there. The label shows
    // one for each 100 of distance left: 200 reads "002", 100 reads "001", and at the last point
    // it goes from 0 back to the full 300, "003".
    const std::vector<std::pair<float, std::string>> legs = {
        {-60.f, "002 KM"}, {40.f, "001 KM"}, {140.f, "000 KM"}, {240.f, "003 KM"}};
    // The index names the next point to reach, so arriving at the first gives 1. After the fourth
    // it wraps to 0.
    const int wantIndex[] = {1, 2, 3, 0};
    for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(legs[i].first);
        w.MoveBus({0, 0, legs[i].first});
        w.Frames(3);
        EXPECT_EQ(tracker->currentWaypoint, wantIndex[i]);
        EXPECT_EQ(w.ui->distanceTrackerText->text(), legs[i].second);
    }
    EXPECT_FLOAT_EQ(tracker->remainingDistance, 300.f);  // the whole route again
}

TEST(Minimap, TheCameraFollowsTheBusAndTurnsWithIt) {
    RouteWorld w;
    w.Load();
    GameObject* cam = GameObject::Create("MinimapCamera");
    cam->AddComponent<game::Minimap>();
    w.Frame();
    for (float yaw : {0.f, 90.f, 200.f, 330.f}) {
        SCOPED_TRACE(yaw);
        w.MoveBus({12, 0, 34}, yaw);
        w.Frames(2);
        const engine::Vector3 p = cam->transform().position();
        // The camera takes x and z from the bus and stays 40 above it, so {12, 0, 34} gives {12,
        // 40, 34}.
        EXPECT_LT(glm::distance(p, engine::Vector3{12, 40, 34}), 1e-3f);
        const engine::Vector3 e = cam->transform().eulerAngles();
        // The downward tilt stays at 40 degrees whatever the heading; only the yaw follows the
        // bus.
        EXPECT_NEAR(e.x, 40.f, 1e-2f);
        // The engine may report the same heading as 330 or as -30. Adding 360 and taking the
        // remainder gives 0 for both.
        EXPECT_NEAR(std::fmod(e.y - yaw + 360.f, 360.f), 0.f, 1e-2f);
        EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0.f, 1e-2f);
    }
}

TEST(DistanceDisplay, AStoredRouteOutsideTheTableFollowsTheRouteBeingPlayed) {
    // There are two test routes, so 0 and 1 are valid, while 2 and -1 lie past either end of the
    // table.
    for (int mapId : {0, 1, 2, -1}) {
        SCOPED_TRACE(mapId);
        RouteWorld w;
        // Stored before Load, so that the level starts up with this route number.
        PrefManager::SetMapId(mapId);
        w.Load();
        w.Frame();
        auto* tracker = w.bus()->GetComponent<game::CarDistanceTracker>();
        // Compared with the route the manager actually chose, levelNo, and not with the stored
        // number, which would index outside the table for 2 and -1.
        EXPECT_EQ(tracker->waypoints, w.ui->LevelTaxi[static_cast<size_t>(w.gm()->levelNo)].waypoints);
        EXPECT_FLOAT_EQ(tracker->remainingDistance, 300.f);  // both test routes are 300 long
        EXPECT_FALSE(tracker->waypoints.empty());
    }
}
