// Passengers: waiting, boarding along the bus's path, seats, alighting along the walk-away
// paths, and their removal.
#include <gtest/gtest.h>

#include <set>

#include "RouteFixture.h"
#include "game/route/destroy.h"
#include "support/LogCapture.h"

using engine::GameObject;
using game::GlobalConstant;
using route_test::Options;
using route_test::RouteWorld;

namespace {
// Copies the positions by value, in the order of the input. A test can take them before a run and
// compare them index by index afterwards, when the transforms may have moved.
std::vector<engine::Vector3> Positions(const std::vector<game::passengerMoveAndSite*>& ps) {
    std::vector<engine::Vector3> out;
    for (auto* p : ps) out.push_back(p->transform().position());
    return out;
}
}  // namespace

// Nearness picks the path and the open door starts the walk, and the two are checked apart. With
// the door shut, passengers hold a path but stay at waypoint 0.
TEST(Passengers, ABusBesideThemDrawsNobodyInBeforeTheDoorOpens) {
    RouteWorld w;
    w.Load();
    const auto waiting = w.Waiting();
    ASSERT_EQ(waiting.size(), 3u);
    const auto start = Positions(waiting);
    // Beside the stand, within their reach, but not in the zone: the door stays shut.
    w.MoveBus({0, 0, 7});
    w.Run(3.f);
    ASSERT_FALSE(w.DoorOpen());
    for (size_t i = 0; i < waiting.size(); ++i) {
        EXPECT_LT(glm::distance(waiting[i]->transform().position(), start[i]), 1e-4f);
        EXPECT_EQ(waiting[i]->CurWaypoint, 0);
        EXPECT_FALSE(waiting[i]->GetComponent<game::lookAt>()->enabled());  // the bus is near: path taken
        // The path follows from the passenger's own flag: wayPointDoor_1 when isFeMale is set,
        // wayPointDoor_2 otherwise. It is assigned before anyone walks.
        EXPECT_EQ(waiting[i]->WayPoints,
                  waiting[i]->isFeMale ? w.way()->wayPointDoor_1 : w.way()->wayPointDoor_2);
    }
    // The counterpart to the stillness above: the same passengers must move once the bus is parked
    // in the zone, so a passenger who could never walk would fail here.
    w.ParkAt(0);
    w.Run(1.f);
    for (size_t i = 0; i < waiting.size(); ++i)
        EXPECT_GT(glm::distance(waiting[i]->transform().position(), start[i]), 0.5f);
}

TEST(Passengers, WaitingPassengersFaceTheBus) {
    RouteWorld w;
    w.Load();
    w.Frames(2);
    for (auto* p : w.Waiting()) {
        // Height is dropped before normalizing, so only the heading counts. A dot product above
        // 0.999 allows about 2.5 degrees of error.
        const engine::Vector3 to = w.bus()->transform().position() - p->transform().position();
        const engine::Vector3 facing = p->transform().forward();
        EXPECT_GT(glm::dot(glm::normalize(engine::Vector3{to.x, 0, to.z}), facing), 0.999f);
    }
}

// Brackets the arrival distance of 0.1 from both sides: at 0.09 the waypoint index moves on to 1,
// at 0.11 it stays 0 and the passenger is still walking.
TEST(Passengers, BoardingArrivesAtAPointCloserThanATenth) {
    for (const auto& [distance, arrives] :
         std::vector<std::pair<float, bool>>{{0.09f, true}, {0.11f, false}}) {
        SCOPED_TRACE(distance);
        RouteWorld w;
        w.Load();
        auto* walker = w.Waiting().front();
        // Stands in for the opened door. It has to come after Load, which resets this static to
        // false.
        GlobalConstant::sitInBus = true;
        engine::Transform* a = route_test::Point(nullptr, "A", {50, 0, 50});
        engine::Transform* b = route_test::Point(nullptr, "B", {50, 0, 60});
        walker->WayPoints = {a, b};
        walker->transform().SetPosition(a->position() + engine::Vector3{distance, 0, 0});
        // Called directly, with no frame run, so exactly one walking step is judged and the index
        // can advance by one point at most.
        walker->OnTriggerStay(*w.bus()->GetComponent<engine::BoxCollider>());
        EXPECT_EQ(walker->CurWaypoint, arrives ? 1 : 0);
        if (!arrives) {
            // The walker stands at +x from the point, so walking at 1.5 units a second toward it
            // gives a negative x velocity.
            EXPECT_NEAR(glm::length(walker->Velocity), 1.5f, 1e-4f);
            EXPECT_LT(walker->Velocity.x, 0.f);  // toward the point
        }
        EXPECT_TRUE(walker->GetComponent<engine::Animator>()->GetBool("walk"));
    }
}

// The two legs use different arrival distances: on the bus 0.04 arrives and 0.06 does not, on the
// walk-away path 0.09 arrives and 0.11 does not. Sharing one distance between them would break a
// case.
TEST(Passengers, AlightingArrivesAtAFiftiethOnTheBusAndATenthOnTheWayOff) {
    struct Case {
        bool secondPath;
        float distance;
        bool arrives;
    };
    for (const Case& c : {Case{false, 0.04f, true}, Case{false, 0.06f, false}, Case{true, 0.09f, true},
                          Case{true, 0.11f, false}}) {
        SCOPED_TRACE(testing::Message() << (c.secondPath ? "walk-away " : "bus ") << c.distance);
        RouteWorld w;
        w.Load();
        GameObject* p = GameObject::Create("Leaver");
        p->AddComponent<engine::RigidBody>()->SetUseGravity(false);
        p->AddComponent<game::SeatReserved>();
        auto* drop = p->AddComponent<game::passengerDrop>();
        engine::Transform* a = route_test::Point(nullptr, "A", {50, 0, 50});
        engine::Transform* b = route_test::Point(nullptr, "B", {50, 0, 60});
        drop->WayPoints = {a, b};
        drop->SecondWayPoints = {a, b};
        // Index 2 is one past the last of the two bus points, which means the bus leg is finished.
        // Update then walks SecondWayPoints and counts in curWayPoint2.
        if (c.secondPath) drop->CurWaypoint = 2;
        p->transform().SetPosition(a->position() + engine::Vector3{c.distance, 0, 0});
        drop->Update();
        const int& index = c.secondPath ? drop->curWayPoint2 : drop->CurWaypoint;
        EXPECT_EQ(index, c.arrives ? 1 : 0);
    }
}

// Follows one bus over two stands: three riders fill seats 0 to 2, some alight, and the newcomers
// must fill the gaps from the lowest number up before using new seats.
TEST(Passengers, SeatsAreTakenInOrderAndTheLowestFreedSeatFirst) {
    RouteWorld w;
    w.Load();
    w.ParkAt(0);
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->busStopNo == 1; }, 30.f));
    // A reference, not a copy: the list changes as riders leave and board, and the second half of
    // the test reads its new length through it.
    auto& riders = w.way()->totalPassenger;
    ASSERT_EQ(riders.size(), 3u);
    for (size_t i = 0; i < riders.size(); ++i) {
        GameObject* r = riders[i].Get();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetComponent<game::SeatReserved>()->seatNumber, static_cast<int>(i));
        EXPECT_FALSE(r->activeSelf());  // rides hidden
        EXPECT_EQ(r->transform().parent(), &w.bus()->transform());
        // Sitting down strips the parts used for waiting and walking, so a seated rider no longer
        // reacts to the bus as a waiting one does.
        EXPECT_EQ(r->GetComponent<game::passengerMoveAndSite>(), nullptr);
        EXPECT_EQ(r->GetComponent<engine::SphereCollider>(), nullptr);
        EXPECT_LT(glm::distance(r->transform().position(), w.way()->totalSeat[i].seatwp.WP[0]->position()),
                  1e-3f);
    }
    for (size_t s = 0; s < w.way()->totalSeat.size(); ++s)
        EXPECT_EQ(w.way()->totalSeat[s].seatwp.isreserved, s < 3);

    // At stand 1 the first rider (seat 0) alights; the next sitters take 0, then 3, 4.
    w.ParkAt(1);
    // The flag turns true when boarding starts. Freed seats have to be read at this moment, after
    // the alighting and before newcomers reserve them.
    ASSERT_TRUE(w.RunUntil([&] { return GlobalConstant::sitInBus; }, 30.f));
    std::set<int> freed;
    for (size_t s = 0; s < 3; ++s)
        if (!w.way()->totalSeat[s].seatwp.isreserved) freed.insert(static_cast<int>(s));
    ASSERT_FALSE(freed.empty());
    EXPECT_EQ(*freed.begin(), 0);
    // Newcomers are appended to the list, so every entry from this index on boarded at stand 1.
    const size_t stayed = riders.size();
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->busStopNo == 2; }, 30.f));
    std::vector<int> taken;
    for (size_t i = stayed; i < riders.size(); ++i)
        taken.push_back(riders[i].Get()->GetComponent<game::SeatReserved>()->seatNumber);
    // The set is sorted, so freed seats come lowest first, then fresh ones from 3 until there are
    // three. With seat 0 freed this gives 0, 3, 4; with 0 and 2 freed it gives 0, 2, 3.
    std::vector<int> want(freed.begin(), freed.end());
    for (int s = 3; want.size() < 3; ++s) want.push_back(s);
    EXPECT_EQ(taken, want);
}

// Covers the full case of the seat search, which looks at seats 0 to 11 only. The rider is still
// counted, listed and hidden, but is neither moved nor given a number.
TEST(Passengers, WithTheFirstTwelveSeatsTakenARiderKeepsItsPlace) {
    RouteWorld w;
    w.Load();
    w.SeatRiders(12);
    ASSERT_TRUE(w.way()->totalSeat[11].seatwp.isreserved);
    ASSERT_FALSE(w.way()->totalSeat[12].seatwp.isreserved);  // beyond the twelve searched
    auto* walker = w.Waiting().front();
    GameObject* p = &walker->gameObject();
    // A marker value: if Sit assigned a seat, the 7 would be overwritten.
    p->GetComponent<game::SeatReserved>()->seatNumber = 7;
    const engine::Vector3 at = p->transform().position();
    walker->Sit(*w.bus());
    EXPECT_LT(glm::distance(p->transform().position(), at), 1e-4f);
    EXPECT_EQ(p->GetComponent<game::SeatReserved>()->seatNumber, 7);
    EXPECT_FALSE(w.way()->totalSeat[12].seatwp.isreserved);
    // The count is 1 while the list holds 13, because the twelve riders seated by the fixture are
    // in the list but not in this counter.
    EXPECT_EQ(GlobalConstant::totalPassengerSitInBus, 1);  // counted
    EXPECT_EQ(w.way()->totalPassenger.size(), 13u);        // and listed
    EXPECT_FALSE(p->activeSelf());
    w.Frame();
    EXPECT_EQ(p->GetComponent<game::passengerMoveAndSite>(), nullptr);
}

TEST(Passengers, ABusThatLeavesMidWalkLeavesThemStanding) {
    RouteWorld w;
    w.Load();
    w.ParkAt(0);
    ASSERT_TRUE(w.RunUntil([] { return GlobalConstant::sitInBus; }, 5.f));
    w.Run(0.5f);
    auto walkers = w.Waiting();
    ASSERT_EQ(walkers.size(), 3u);
    // The walk is driven by contact with the bus, so taking the bus out of reach has to end it,
    // even though boarding had begun.
    w.MoveBus({0, 0, -40});  // out of their reach
    // Gives the lost contact a few frames to take effect before the resting positions are
    // recorded.
    w.Frames(3);
    const auto at = Positions(walkers);
    w.Run(1.f);
    // A passenger still walking at 1.5 units a second would be far beyond 0.05 after this second.
    for (size_t i = 0; i < walkers.size(); ++i)
        EXPECT_LT(glm::distance(walkers[i]->transform().position(), at[i]), 0.05f) << i;
}

// Paths are numbered from 1 to 3. Any other number, such as 0 or 4, gives an empty list rather
// than an error.
TEST(Passengers, GetWpGivesTheActiveStandsWalkAwayPaths) {
    RouteWorld w;
    w.Load();
    game::GameManager* gm = w.gm();
    for (int stand : {0, 1}) {
        SCOPED_TRACE(stand);
        game::CharacterSpawner* s = w.Spawner(stand);
        EXPECT_EQ(gm->getWP(1), s->WalkWp_1);
        EXPECT_EQ(gm->getWP(2), s->WalkWP_2);
        EXPECT_EQ(gm->getWP(3), s->WalkWP_3);
        for (int other : {0, 4, -1, 100}) EXPECT_TRUE(gm->getWP(other).empty()) << other;
        // Moves the active stand from 0 to 1, so the second pass must get the other stand's paths
        // from the same calls.
        gm->ActivateNextStop();
    }
}

TEST(Passengers, AlightingPassengersSpreadOverTheThreeWalkAwayPathsAndAreRemoved) {
    RouteWorld w({.route0 = {{0, true}}});
    w.Load();
    w.SeatRiders(12);
    w.ParkAt(0);
    game::CharacterSpawner* stand = w.Spawner(0);
    // Holds the addresses of the stand's own path lists, so three entries mean that each path was
    // used at least once.
    std::set<const std::vector<engine::Transform*>*> used;
    // By id, not address: a passenger who has gone frees memory the next may be made in.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    int frames = 0;
    // The frame limit, 2400 frames or about 40 seconds, ends the loop if the level never
    // completes; the counts below then show what was missed.
    while (!w.gm()->isLevelComplete && frames++ < 60 * 40) {
        w.Frame();
        for (const auto& o : w.runtime.objects()) {
            auto* drop = o ? o->GetComponent<game::passengerDrop>() : nullptr;
            // Insert reports false for an id already seen, so each passenger is checked once, on
            // the first frame it is found alighting. Slots in the object list can be null.
            if (!drop || !seen.insert({drop->Id().index, drop->Id().generation}).second) continue;
            EXPECT_EQ(drop->WayPoints, w.way()->DropWayPointDoor_1);
            // Compares the contents of the lists, since the passenger holds its own path list; the
            // stand's list is what gets recorded.
            if (drop->SecondWayPoints == stand->WalkWp_1)
                used.insert(&stand->WalkWp_1);
            else if (drop->SecondWayPoints == stand->WalkWP_2)
                used.insert(&stand->WalkWP_2);
            else if (drop->SecondWayPoints == stand->WalkWP_3)
                used.insert(&stand->WalkWP_3);
            else
                ADD_FAILURE() << "not one of the stand's paths";
            EXPECT_TRUE(o->GetComponent<engine::Animator>()->GetBool("walk"));
        }
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(used.size(), 3u);
    // Each walks the bus's path and its own, then goes.
    EXPECT_GT(w.AllPassengers(), 0);
    ASSERT_TRUE(w.RunUntil([&] { return w.AllPassengers() == 0; }, 30.f));
    // Alighting must also give the seats back, or later passengers would find the bus full.
    for (const auto& seat : w.way()->totalSeat) EXPECT_FALSE(seat.seatwp.isreserved);
}

TEST(Passengers, AnAlightingPassengerLogsEveryTriggerContact) {
    RouteWorld w;
    w.Load();
    GameObject* p = GameObject::Create("Mira");
    p->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    p->AddComponent<game::SeatReserved>();
    auto* drop = p->AddComponent<game::passengerDrop>();
    // Created after the set-up, just ahead of the contacts, because the whole list of messages is
    // compared below.
    testing_support::LogCapture log;
    // Two different colliders, the bus and the stop zone, must give the same line: the message
    // does not depend on what was touched.
    drop->OnTriggerEnter(*w.bus()->GetComponent<engine::BoxCollider>());
    drop->OnTriggerEnter(*w.zone(0)->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(log.infos, (std::vector<std::string>{"Mira Droped", "Mira Droped"}));
}

TEST(Passengers, EndingAWalkRemovesThePassengerAtTheEndOfTheFrame) {
    RouteWorld w;
    w.Load();
    GameObject* p = GameObject::Create("Leaver");
    p->AddComponent<game::SeatReserved>();
    auto* drop = p->AddComponent<game::passengerDrop>();
    // The raw pointer dangles once the object is gone. The Ref reads null instead, so the removal
    // can be checked.
    engine::Ref<GameObject> ref(p);
    drop->Sit();
    EXPECT_FALSE(drop->isActive);
    EXPECT_TRUE(p->IsDestroyPending());
    // Ending the walk works by adding a destroy component, and a second call must not add another.
    EXPECT_EQ(p->GetComponents<game::destroy>().size(), 1u);
    drop->Sit();  // a second end does nothing more
    EXPECT_EQ(p->GetComponents<game::destroy>().size(), 1u);
    w.Frame();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Passengers, DestroyRemovesItsObjectOnTheNextFrame) {
    RouteWorld w;
    w.Load();
    // Lets the scene's first frame pass, so the frame that removes the object is an ordinary one.
    w.Frame();
    GameObject* o = GameObject::Create("Doomed");
    engine::Ref<GameObject> ref(o);
    o->AddComponent<game::destroy>();
    EXPECT_NE(ref.Get(), nullptr);
    w.Frame();
    EXPECT_EQ(ref.Get(), nullptr);
}
