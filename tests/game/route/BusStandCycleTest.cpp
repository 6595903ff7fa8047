// The bus stand cycle: the parking zone and door, alighting and boarding, the drive-off to
// the next stand and the level's completion at the final one.
#include <gtest/gtest.h>

#include <set>

#include "RouteFixture.h"
#include "game/route/RouteStats.h"
#include "vehicle/VehicleSettings.h"

using engine::GameObject;
using game::GlobalConstant;
using game::PrefManager;
using route_test::Options;
using route_test::RouteWorld;

namespace {

// Four corner colliders far from every zone, to hand to a zone's trigger hooks by name.
struct Corners {
    // The zone's hooks receive these boxes directly from the tests, so no bus has to be moved. The
    // object's name is what tells the corners apart, and "Wheel" stands for a collider that is not
    // a corner. The map holds plain pointers and does not own the objects.
    Corners() {
        for (const char* name : {"FL", "FR", "BL", "BR", "Wheel"}) {
            GameObject* o = GameObject::Create(name);
            o->transform().SetPosition({5000, 0, 0});
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->SetTrigger(true);
            byName[name] = box;
        }
    }
    std::map<std::string, engine::BoxCollider*> byName;
};

}  // namespace

TEST(ParkZone, DoorOpensOnlyWithAllFourCornersInside) {
    // Each three-name set leaves out a different corner, so no single flag can be skipped. The set
    // with "Wheel" has four names but only three corners, which rules out simply counting the
    // colliders that entered.
    const std::vector<std::vector<std::string>> sets = {
        {"FL", "FR", "BL", "BR"},
        {"FL", "FR", "BL"},
        {"FR", "BL", "BR"},
        {"FL", "BL", "BR"},
        {"FL", "FR", "BR"},
        {"FL", "FR", "BL", "Wheel"},
        {},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(testing::Message() << set.size() << " names, last " << (set.empty() ? "-" : set.back()));
        RouteWorld w({.vehicleController = false});
        w.Load();
        Corners corners;
        game::ParkZone* zone = w.zone(0);
        for (const std::string& name : set) zone->OnTriggerEnter(*corners.byName[name]);
        w.Frames(3);
        // The last name separates the full set from the one that ends in "Wheel". This depends on
        // the order inside the list, so a new set of four has to end in "BR" only if it is the
        // complete one.
        const bool allFour = set.size() == 4 && set.back() == "BR";
        EXPECT_EQ(zone->CheckParker(), allFour);
        EXPECT_EQ(w.DoorOpen(), allFour);
        EXPECT_EQ(w.Spawner(0)->busParked(), allFour);
    }
}

TEST(ParkZone, ACornerThatLeavesClearsItsFlag) {
    RouteWorld w({.vehicleController = false});
    w.Load();
    Corners corners;
    game::ParkZone* zone = w.zone(0);
    for (const char* name : {"FL", "FR", "BL", "BR"}) zone->OnTriggerEnter(*corners.byName[name]);
    // Enter and exit both arrive before a frame has run, so the door never gets a frame in which
    // all four flags are set.
    zone->OnTriggerExit(*corners.byName["BL"]);
    zone->OnTriggerExit(*corners.byName["Wheel"]);  // other names are ignored either way
    EXPECT_FALSE(zone->cornerBL());
    EXPECT_TRUE(zone->cornerFL() && zone->cornerFR() && zone->cornerBR());
    w.Frames(3);
    EXPECT_FALSE(w.DoorOpen());
    // Only the missing corner enters again; the other three flags were kept, so one frame is
    // enough to open the door.
    zone->OnTriggerEnter(*corners.byName["BL"]);
    w.Frame();
    EXPECT_TRUE(w.DoorOpen());
}

TEST(ParkZone, TheBusAtRestInsideTheZoneOpensTheDoorAndHidesTheArrow) {
    RouteWorld w;
    w.Load();
    // Half a second at the spawn point shows the state before the stop, so the changes checked
    // below are due to the parking.
    w.Run(0.5f);
    EXPECT_TRUE(w.arrow(0)->activeSelf());
    EXPECT_FALSE(w.DoorOpen());
    w.ParkAt(0);
    w.Frames(3);
    EXPECT_TRUE(w.zone(0)->cornerFL() && w.zone(0)->cornerFR() && w.zone(0)->cornerBL() &&
                w.zone(0)->cornerBR());
    EXPECT_FALSE(w.arrow(0)->activeSelf());
    EXPECT_TRUE(w.DoorOpen());
    // The stop: controls hidden, the open-door button gone, the chase camera parked.
    EXPECT_FALSE(w.controlsCanvas->enabled());
    EXPECT_FALSE(w.ui->gateOpenBtn->activeSelf());
    EXPECT_TRUE(w.drivingCamera->isParked);
    EXPECT_EQ(w.drivingCamera->mode(), vehicle::CameraMode::ThirdPerson);
    EXPECT_TRUE(GlobalConstant::sitInBus);  // nobody on board: boarding at once
}

TEST(ParkZone, OnlyABusAtRestOpensTheDoor) {
    // The table is in km/h and is compared with the controller's speed directly, so the unit has
    // to be set to match.
    vehicle::VehicleSettings::Instance().units = vehicle::SpeedUnit::KMH;
    // Speed readings along the bus's heading, km/h; truncated toward zero they must be 0.
    const std::vector<std::pair<float, bool>> cases = {{0.f, true},     {0.5f, true},   {-0.5f, true},
                                                       {0.95f, true},   {-0.95f, true}, {1.05f, false},
                                                       {-1.05f, false}, {3.f, false},   {-8.f, false}};
    for (const auto& [kmh, opens] : cases) {
        SCOPED_TRACE(testing::Message() << kmh << " km/h");
        RouteWorld w;
        w.Load();
        w.Frame();
        w.ParkAt(0);
        // The velocity is set again before every frame so that the physics cannot slow the bus to
        // a stop. Dividing by 3.6 turns km/h into metres per second: 8 km/h is about 2.2, or
        // roughly 1.1 metres over 30 frames at 60 a second, so the bus is still inside the zone
        // afterwards.
        for (int i = 0; i < 30; ++i) {
            w.SetBusVelocity({0, 0, kmh / 3.6f});
            w.Frame();
        }
        ASSERT_NE(w.controller(), nullptr);
        EXPECT_NEAR(w.controller()->speed(), kmh, 0.02f);
        EXPECT_TRUE(w.zone(0)->cornerFL() && w.zone(0)->cornerBR());  // still inside
        // Truncation makes 0.95 km/h count as 0 and 1.05 as 1, so the first opens the door and the
        // second does not, in either direction of travel.
        EXPECT_EQ(w.DoorOpen(), opens);
        EXPECT_EQ(game::RouteStats::Current().standsServed, opens ? 1 : 0);
    }
}

TEST(StandCycle, TheDoorControlOpensOnlyAtRestInsideTheActiveStandsZone) {
    RouteWorld w;
    w.Load();
    w.Frame();
    // At the spawn point, and rolling through the zone: nothing happens.
    w.gm()->OpenGateBtn();
    w.Frames(3);
    w.ParkAt(0);
    // The control is used after each of ten moving frames, so every press comes while the bus is
    // rolling through the zone.
    for (int i = 0; i < 10; ++i) {
        w.SetBusVelocity({0, 0, 3.f});
        w.Frame();
        w.gm()->OpenGateBtn();
    }
    EXPECT_FALSE(w.DoorOpen());
    EXPECT_FALSE(GlobalConstant::sitInBus);
    EXPECT_TRUE(w.controlsCanvas->enabled());
    EXPECT_TRUE(w.ui->gateOpenBtn->activeSelf());
    EXPECT_EQ(game::RouteStats::Current().standsServed, 0);
    // At rest inside the zone the door opens once, control or not.
    w.ParkAt(0);
    w.Frames(3);
    // The door has already opened by itself by now, so this press must not count the stand a
    // second time.
    w.gm()->OpenGateBtn();
    EXPECT_TRUE(w.DoorOpen());
    EXPECT_EQ(game::RouteStats::Current().standsServed, 1);
    // The stand cycle brings the driving controls and the door control back.
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->busStopNo == 1; }, 30.f));
    EXPECT_TRUE(w.controlsCanvas->enabled());
    EXPECT_TRUE(w.ui->gateOpenBtn->activeSelf());
}

TEST(StandCycle, TheDoorSoundsAsItOpensAndClosesAndInRainTheOutdoorLoopTakesOver) {
    for (int weather : {0, 1}) {
        SCOPED_TRACE(weather);
        RouteWorld w({.audio = true});
        game::AudioManager* audio = w.LoadInWeather(weather);
        ASSERT_NE(audio, nullptr);
        engine::AudioSource* outside = audio->audioDatas[1]._mySource.Get();
        engine::AudioSource* cabin = audio->audioDatas[2]._mySource.Get();
        engine::AudioSource* door = audio->audioDatas[4]._mySource.Get();
        ASSERT_EQ(audio->audioDatas[4].ClipName, "door");
        // Driving from the cab: the in-cabin loop only.
        audio->BGSound(1, false);
        audio->BGSound(2, true);
        // Taken after the loops have been switched, so an increase can only come from the stop
        // itself.
        const uint64_t outsideStarts = outside->playCount();
        w.ParkAt(0);
        w.Frames(3);
        ASSERT_TRUE(w.DoorOpen());
        EXPECT_EQ(door->playCount(), 1u);
        EXPECT_EQ(outside->isPlaying(), weather == 1);
        EXPECT_EQ(outside->playCount(), outsideStarts + (weather == 1 ? 1u : 0u));
        EXPECT_EQ(cabin->isPlaying(), weather != 1);
        EXPECT_EQ(w.way()->GateAnimator->currentState(), "Open");
        // Closing by hand plays the door sound a second time without waiting for passengers to
        // board.
        w.gm()->EnableCloseGateBtn();
        EXPECT_EQ(door->playCount(), 2u);
        w.Frame();
        EXPECT_EQ(w.way()->GateAnimator->currentState(), "Closing");  // the game's own door rig
        // Removes this pass's audio manager before the next weather loads its own.
        audio->DestroyAudioManager();
        w.Frame();
    }
}

TEST(StandCycle, TheStandsTheBusAndTheWalkersServeTheControllerTheyWereGiven) {
    RouteWorld w;
    w.Load();
    w.Frame();
    // The pointer is kept in a local because the test clears the published instance below and
    // still has to follow the controller.
    game::GameManager* gm = w.gm();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(w.Spawner(0)->gameManager.Get(), gm);
    EXPECT_EQ(w.way()->gameManager.Get(), gm);
    const auto waiting = w.Waiting();
    ASSERT_FALSE(waiting.empty());
    for (auto* walker : waiting) EXPECT_EQ(walker->gameManager.Get(), gm);
    // No reaching for the published controller: the whole stop runs without it.
    w.ParkAt(0);
    // From here a lookup through Instance finds nothing, so a stand, bus or walker that relied on
    // it instead of its own gameManager would keep the stop from finishing.
    game::GameManager::Instance.Reset();
    ASSERT_TRUE(w.RunUntil([&] { return gm->busStopNo == 1; }, 30.f));
    EXPECT_EQ(game::RouteStats::Current().standsServed, 1);
    EXPECT_EQ(game::RouteStats::Current().passengersBoarded, 3);
    game::GameManager::Instance = gm;
}

TEST(StandCycle, AServedStandDoesNotOpenTheDoorAgain) {
    RouteWorld w;
    w.Load();
    w.ParkAt(0);
    w.Frames(3);
    ASSERT_TRUE(w.DoorOpen());
    EXPECT_EQ(game::RouteStats::Current().standsServed, 1);
    // Out of the zone and back in while the stand is still active.
    w.MoveBus({0, 0, -30});
    w.Frames(5);
    EXPECT_FALSE(w.zone(0)->cornerFL());
    w.ParkAt(0);
    w.Frames(5);
    EXPECT_EQ(game::RouteStats::Current().standsServed, 1);
    // After the stand is done, parking there again does nothing either.
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->busStopNo == 1; }, 30.f));
    w.MoveBus({0, 0, -30});
    w.Frames(5);
    w.ParkAt(0);
    w.Run(2.f);
    EXPECT_EQ(game::RouteStats::Current().standsServed, 1);
    EXPECT_FALSE(w.DoorOpen());
}

namespace {
// Parks at `stand` with `riders` on board and returns how many had left when boarding began.
int AlightedWhenBoardingStarts(uint64_t seed, int riders, std::vector<route_test::StandPlan> route) {
    RouteWorld w({.seed = seed, .route0 = std::move(route)});
    w.Load();
    w.SeatRiders(riders);
    w.ParkAt(0);
    EXPECT_TRUE(w.RunUntil([] { return GlobalConstant::sitInBus; }, 30.f));
    // Boarding begins only when alighting is over, and nobody new has sat down yet, so whoever is
    // missing from the list has left. With five riders and two still listed, three alighted.
    return riders - static_cast<int>(w.way()->totalPassenger.size());
}
}  // namespace

TEST(StandCycle, HowManyAlight) {
    // The first route has an ordinary stand before its final one; in the second the only stand is
    // also the final one, so the same parking spot exercises both rules.
    const std::vector<route_test::StandPlan> ordinary = {{3, false}, {0, true}};
    const std::vector<route_test::StandPlan> finalOnly = {{0, true}};
    std::set<int> seenWithFive;
    // Fixed seeds make the draw repeatable. At an ordinary stand five riders give 1 to 4 leavers,
    // but a lone rider does leave, although that empties the bus. At the final stand all five go.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int n = AlightedWhenBoardingStarts(seed, 5, ordinary);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 4);  // never all of them at an ordinary stand
        seenWithFive.insert(n);
        EXPECT_EQ(AlightedWhenBoardingStarts(seed, 1, ordinary), 1);
        EXPECT_EQ(AlightedWhenBoardingStarts(seed, 5, finalOnly), 5);
    }
    EXPECT_GE(seenWithFive.size(), 2u) << "the number is drawn, not fixed";
}

TEST(StandCycle, BoardingStartsOneSecondAfterTheLastAlightingPassengerIsGone) {
    RouteWorld w;
    w.Load();
    // With two riders the draw can only give one, since at least one leaves and not all do. The
    // timing below therefore does not depend on the seed.
    w.SeatRiders(2);  // one of two alights
    auto waiting = w.Waiting();
    ASSERT_EQ(waiting.size(), 3u);
    std::vector<engine::Vector3> start;
    for (auto* p : waiting) start.push_back(p->transform().position());
    w.ParkAt(0);
    // Each time stays at -1 until its event is first seen, and is then left alone. The events are
    // expected in this order: a passenger starts to leave, is taken off the list, and boarding
    // begins.
    double released = -1, removed = -1, boarding = -1;
    while (boarding < 0 && w.Now() < 30) {
        w.Frame();
        if (released < 0 && route_test::Alighting(w) == 1) released = w.Now();
        if (removed < 0 && released >= 0 && w.way()->totalPassenger.size() == 1) removed = w.Now();
        if (GlobalConstant::sitInBus) boarding = w.Now();
        // The waiting passengers must stand still right up to boarding. The frame in which
        // boarding begins is left out, because they may already be moving in it.
        if (boarding < 0)
            for (size_t i = 0; i < waiting.size(); ++i) {
                ASSERT_LT(glm::distance(waiting[i]->transform().position(), start[i]), 1e-4f)
                    << "moved at " << w.Now();
                ASSERT_FALSE(waiting[i]->GetComponent<engine::Animator>()->GetBool("walk"));
            }
    }
    ASSERT_GT(released, 0);
    ASSERT_GT(boarding, 0);
    // The tolerance of 0.05 seconds is three frames at 60 a second. Two waits of one second each
    // put boarding about two seconds after the release.
    EXPECT_NEAR(removed - released, 1.0, 0.05);
    EXPECT_NEAR(boarding - removed, 1.0, 0.05);
    EXPECT_GE(boarding - released, 1.0);
    // Now they walk.
    w.Run(1.f);
    int moved = 0;
    for (size_t i = 0; i < waiting.size(); ++i)
        moved += glm::distance(waiting[i]->transform().position(), start[i]) > 0.5f ? 1 : 0;
    EXPECT_EQ(moved, 3);
}

TEST(StandCycle, TheDoorClosesAsTheLastPassengerSitsAndTheNextStandFollows) {
    RouteWorld w;
    w.Load();
    w.ParkAt(0);
    double closed = -1;
    int sittersAtClose = -1;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            if (w.DoorOpen()) {
                EXPECT_LT(GlobalConstant::totalPassengerSitInBus, 3);
                EXPECT_FALSE(w.gm()->isLevelStarted);
                return false;
            }
            // The door is also closed before the bus has been noticed in the zone, so a closed
            // door alone does not end the wait; somebody must have sat down too. Until then both
            // values are overwritten each frame, and the last ones kept belong to the frame in
            // which the door closed.
            closed = w.Now();
            sittersAtClose = GlobalConstant::totalPassengerSitInBus;
            return GlobalConstant::totalPassengerSitInBus > 0;
        },
        30.f));
    EXPECT_EQ(sittersAtClose, 3);  // the third to sit closed it, in that very frame
    EXPECT_TRUE(w.gm()->isLevelStarted);
    EXPECT_EQ(w.way()->totalPassenger.size(), 3u);
    EXPECT_EQ(w.PassengerObjects(), 3);
    // Closing: controls still hidden, stand 1 not yet there.
    EXPECT_FALSE(w.controlsCanvas->enabled());
    ASSERT_TRUE(w.RunUntil([&] { return w.Stand(1)->activeInHierarchy(); }, 5.f));
    // Allows one and a half frames, 0.025 seconds, around the 1.3 seconds between the closing door
    // and the next stand.
    EXPECT_NEAR(w.Now() - closed, 1.3, 1.5 / 60.0);
    EXPECT_EQ(w.gm()->busStopNo, 1);
    EXPECT_FALSE(w.Stand(0)->activeInHierarchy());
    EXPECT_TRUE(w.mapTracks[0]->activeSelf());
    EXPECT_FALSE(w.mapTracks[1]->activeSelf());
    EXPECT_EQ(w.PassengerObjects(), 6);  // stand 1's three, at once
    EXPECT_EQ(w.Waiting().size(), 3u);
    // The counters start over with each stand, while the way's totalPassenger list keeps those on
    // board. That is why six passenger objects exist, three seated and three waiting, but nobody
    // counts as having sat down at this stand.
    EXPECT_EQ(GlobalConstant::totalPassengerOnStand, 3);
    EXPECT_EQ(GlobalConstant::totalPassengerSitInBus, 0);
    EXPECT_FALSE(GlobalConstant::sitInBus);
    EXPECT_TRUE(w.controlsCanvas->enabled());
    EXPECT_FALSE(w.drivingCamera->isParked);
    EXPECT_TRUE(w.way()->Passenger->activeSelf());

    // isLevelStarted stays true through the rest of the route.
    w.ParkAt(1);
    // Ten seconds at 60 frames a second, with the bus parked at stand 1 so that its stop runs
    // while the flag is watched.
    for (int i = 0; i < 600; ++i) {
        w.Frame();
        ASSERT_TRUE(w.gm()->isLevelStarted);
    }
}

TEST(StandCycle, ACloseWhileADriveOffIsPendingIsIgnored) {
    RouteWorld w;
    w.Load();
    w.ParkAt(0);
    w.Frames(3);
    ASSERT_TRUE(w.DoorOpen());
    w.gm()->EnableCloseGateBtn();
    EXPECT_FALSE(w.DoorOpen());
    // Half a second is well inside the 1.3 seconds of the drive-off, so both calls below arrive
    // while it is pending. If either started another one, the route would move on to stand 2.
    w.Run(0.5f);
    w.gm()->EnableCloseGateBtn();
    w.gm()->CloseBusGate();
    w.Run(3.f);
    EXPECT_EQ(w.gm()->busStopNo, 1);
    EXPECT_TRUE(w.Stand(1)->activeInHierarchy());
    EXPECT_FALSE(w.Stand(2)->activeInHierarchy());
    // Once that drive-off is done, a close is heard again.
    w.gm()->EnableCloseGateBtn();
    // Longer than the 1.3 seconds the drive-off takes, so the stand change is complete when it is
    // checked.
    w.Run(1.5f);
    EXPECT_EQ(w.gm()->busStopNo, 2);
}

TEST(StandCycle, WalkersCaughtByAnEarlyCloseStopWhereTheyAre) {
    RouteWorld w;
    w.Load();
    w.ParkAt(0);
    ASSERT_TRUE(w.RunUntil([&] { return GlobalConstant::sitInBus; }, 5.f));
    // Gives the passengers time to set off, so the door closes on them while they are walking and
    // before anyone has sat down.
    w.Run(0.5f);
    auto walkers = w.Waiting();
    ASSERT_EQ(walkers.size(), 3u);
    w.gm()->EnableCloseGateBtn();
    // Runs just past the end of the drive-off, which clears sitInBus. The positions are taken only
    // after that, because the walkers may still move until then.
    w.Run(1.4f);
    ASSERT_FALSE(GlobalConstant::sitInBus);
    std::vector<engine::Vector3> at;
    for (auto* p : walkers) at.push_back(p->transform().position());
    w.Run(1.f);
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_LT(glm::distance(walkers[i]->transform().position(), at[i]), 0.05f) << "walker " << i;
        EXPECT_TRUE(walkers[i]->isActive);
    }
    EXPECT_EQ(GlobalConstant::totalPassengerSitInBus, 0);
    EXPECT_EQ(w.way()->totalPassenger.size(), 0u);
}

TEST(StandCycle, ActivateNextStopStopsAtTheLastStand) {
    RouteWorld w;
    w.Load();
    game::GameManager* gm = w.gm();
    // Two calls lead from stand 0 to stand 2, the last of three. The three further calls must
    // change nothing: the index stays at 2, so it cannot run past the list, and the last stand
    // stays active.
    gm->ActivateNextStop();
    gm->ActivateNextStop();
    EXPECT_EQ(gm->busStopNo, 2);
    EXPECT_TRUE(gm->IsFinalBusStand());
    for (int i = 0; i < 3; ++i) gm->ActivateNextStop();
    EXPECT_EQ(gm->busStopNo, 2);
    EXPECT_FALSE(w.Stand(0)->activeSelf());
    EXPECT_FALSE(w.Stand(1)->activeSelf());
    EXPECT_TRUE(w.Stand(2)->activeSelf());
    // getWP follows the active stand, so its waypoint must now be the one that belongs to stand
    // 2's spawner.
    EXPECT_TRUE(gm->getWP(1) == w.Spawner(2)->WalkWp_1);
}

TEST(StandCycle, TheFinalStandCompletesTheLevelPayingTheRoutesOwnCash) {
    RouteWorld w;
    PrefManager::SetMapId(1);          // route 1 pays 2400; the first record pays 1500
    PrefManager::SetParkingLevels(0);  // never written by the game: left at its default
    PrefManager::SetPlayerLocalMoney(100);
    w.Load();
    // Map 1 uses the second level, so the bus is moved to the positions in that level's own list
    // of stands.
    const auto& stands = w.level1->GetComponent<game::LevelManager>()->busStands;
    w.MoveBus(stands[0]->transform().position());
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->busStopNo == 1; }, 30.f));
    EXPECT_EQ(w.way()->totalPassenger.size(), 2u);
    // The 2 is left over from the first stand. The final stand spawns nobody and does not touch
    // the counter.
    EXPECT_EQ(GlobalConstant::totalPassengerOnStand, 2);  // a final stand creates nobody

    w.MoveBus(stands[1]->transform().position());
    ASSERT_TRUE(w.RunUntil([&] { return w.DoorOpen(); }, 5.f));
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->isLevelComplete; }, 30.f));
    EXPECT_FALSE(w.DoorOpen());
    EXPECT_TRUE(w.way()->totalPassenger.empty());  // everybody alighted
    EXPECT_FALSE(GlobalConstant::sitInBus);
    EXPECT_TRUE(w.ui->GameCompletePanel->activeSelf());
    EXPECT_EQ(game::RouteStats::Current().routeCash, 2400);
    // The tally pays it once; the controls never come back.
    ASSERT_TRUE(w.RunUntil([&] { return w.ui->ContinueBtn->activeSelf(); }, 30.f));
    // Leaves time for a second payment to show: paid once the balance is 100 + 2400 = 2500, paid
    // twice it would be 4900.
    w.Run(3.f);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 100 + 2400);
    EXPECT_EQ(w.gm()->playerCash, 2400);
    EXPECT_FALSE(w.controlsCanvas->enabled());
    // The final stand completes the level instead of moving on, so the index stays at 1, the last
    // of this route's two stands.
    EXPECT_EQ(w.gm()->busStopNo, 1);
}
