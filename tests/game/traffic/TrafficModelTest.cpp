// The road's traffic, stepped as a frame loop would: red lights hold it and are never run,
// a standing bus is passed when the other lane leaves a gap and never driven into, a knock
// stops a vehicle with hazards for a while, and the watchdog keeps anything from standing
// for good, bringing stuck vehicles back out of sight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/traffic/TrafficModel.h"

namespace {
using game::SignalCycle;
using game::TrafficModel;
using game::TrafficObstacle;
using game::TrafficVehicle;

constexpr float kDt = 1.f / 60.f;
const TrafficModel::Visibility kNobodyLooks = [](float, float) { return false; };

TrafficModel::Settings Road(float length = 1000.f, unsigned seed = 3) {
    TrafficModel::Settings s;
    s.roadLength = length;
    s.seed = seed;
    return s;
}

// A bus standing in the forward lane, as the model sees it.
TrafficObstacle BusAt(float centre, float speed = 0, bool indicating = false, float lateral = 2.25f) {
    return {centre - 6.f, centre + 6.f, lateral - 1.25f, lateral + 1.25f, speed, indicating, true};
}

// Runs `seconds`, calling `each` after every step.
void Drive(TrafficModel& m, float seconds, const std::vector<TrafficObstacle>& obstacles,
           const std::function<void()>& each = {}, const TrafficModel::Visibility& visible = kNobodyLooks) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        m.Step(kDt, obstacles, visible);
        if (each) each();
    }
}

// The smallest bumper-to-bumper gap between any two vehicles sharing road (negative: overlap).
float SmallestGap(const TrafficModel& m) {
    float smallest = 1e9f;
    const auto& vs = m.vehicles();
    for (size_t i = 0; i < vs.size(); ++i)
        for (size_t j = i + 1; j < vs.size(); ++j) {
            const TrafficVehicle &a = vs[i], &b = vs[j];
            if (!a.active || !b.active) continue;
            if (std::abs(a.lateral - b.lateral) >= (a.width + b.width) / 2) continue;
            const float da = m.RoadDistance(a.lane, a.s), db = m.RoadDistance(b.lane, b.s);
            smallest = std::min(smallest, std::abs(da - db) - (a.length + b.length) / 2);
        }
    return smallest;
}

// A model with one vehicle placed by hand: Populate seeds it, then it is moved.
TrafficModel OneVehicle(int lane, float s, float speed, TrafficModel::Settings settings = Road()) {
    TrafficModel m(settings);
    m.Populate(1, {});
    auto& v = const_cast<TrafficVehicle&>(m.vehicles()[0]);
    v.lane = lane;
    v.s = s;
    v.speed = speed;
    v.lateral = m.LaneCentre(lane);
    return m;
}

TrafficVehicle& Vehicle(TrafficModel& m, size_t i = 0) {
    return const_cast<TrafficVehicle&>(m.vehicles()[i]);
}

TEST(TrafficModel, StopsAtARedLightWaitsItOutAndGoesOnGreen) {
    // Phase 0 starts on amber, then is red for 38 s (the other phase's green and amber, and
    // both all-reds).
    TrafficModel m = OneVehicle(0, 220, 13);
    const int signal = m.AddSignal(SignalCycle({30.f, 4.f, 2.f, 30.f}));
    m.AddStopLine({0, 300, signal, 0});
    float nearest = 1e9f, standingAtRed = 0;
    Drive(m, 35, {}, [&] {
        const auto& v = m.vehicles()[0];
        if (m.SignalFor(m.stopLines()[0]) != game::SignalState::Red) return;
        nearest = std::min(nearest, 300.f - (v.s + v.length / 2));
        if (v.speed < 0.1f) standingAtRed += kDt;
    });
    EXPECT_GT(nearest, 0.f) << "stopped before the line";
    EXPECT_LT(nearest, 4.f) << "and close to it";
    EXPECT_GT(standingAtRed, 20.f) << "stood through the long red";
    EXPECT_EQ(m.counters().respawnedStuck, 0) << "a red light is no jam";
    EXPECT_FLOAT_EQ(m.counters().longestStandstillSeconds, 0.f);
    Drive(m, 30, {});  // green from t=42
    EXPECT_GT(m.vehicles()[0].s, 320.f);
    EXPECT_EQ(m.counters().redLightsRun, 0);
}

TEST(TrafficModel, GoesThroughAmberOnlyWhenTooCloseToStopAndNeverRunsRed) {
    struct Case {
        float startFromLine;  // m from its front to the line when amber shows
        bool goesThrough;
    };
    for (const Case c : {Case{10.f, true}, Case{18.f, true}, Case{60.f, false}, Case{120.f, false}}) {
        TrafficModel m = OneVehicle(0, 300.f - c.startFromLine - 2.2f, 13.9f);
        const int signal = m.AddSignal(SignalCycle({20.f, 4.f, 2.f, 20.f}));  // amber at once
        m.AddStopLine({0, 300, signal, 0});
        Drive(m, 8, {});
        EXPECT_EQ(m.vehicles()[0].s > 300.f, c.goesThrough) << c.startFromLine << " m from the line";
        EXPECT_EQ(m.counters().redLightsRun, 0) << c.startFromLine;
    }
}

TEST(TrafficModel, AQueueAtARedIsNoJamAndNeverOverlaps) {
    TrafficModel m(Road(800));
    const int signal = m.AddSignal(SignalCycle({15.f, 4.f, 2.f, 0.f}));
    m.AddStopLine({0, 500, signal, 0});
    m.AddStopLine({1, 500, signal, 1});
    m.AddStopLine({0, 600, 7, 0});  // names no signal of this road: left out
    EXPECT_EQ(m.stopLines().size(), 2u);
    m.Populate(30, {});
    float smallest = 1e9f;
    Drive(m, 240, {}, [&] { smallest = std::min(smallest, SmallestGap(m)); });
    EXPECT_GT(smallest, 0.f);
    EXPECT_EQ(m.counters().redLightsRun, 0);
    EXPECT_EQ(m.counters().respawnedStuck, 0);
    EXPECT_EQ(m.counters().busCollisions, 0);
    EXPECT_LT(m.counters().longestStandstillSeconds, 20.f);
    EXPECT_EQ(m.counters().peakVehicles, 30);
    EXPECT_EQ(m.activeVehicles(), 30) << "those who drove off the end came back";
}

TEST(TrafficModel, TheStartWaveOfALongQueueAfterGreenIsNoJam) {
    // Twenty cars queued bumper to bumper at a red that turns green after 30 s: the last one
    // stands a good while after green before the wave reaches it, and is still no jam.
    TrafficModel m(Road(1200));
    const int signal = m.AddSignal(SignalCycle({30.f, 4.f, 2.f, 36.f + 30.f}));  // red, green at t=30
    m.AddStopLine({0, 800, signal, 0});
    m.Populate(20, {});
    for (int i = 0; i < 20; ++i) {
        TrafficVehicle& v = Vehicle(m, static_cast<size_t>(i));
        const int id = v.id;
        v = TrafficVehicle{};
        v.id = id;
        v.s = 800.f - 2.5f - 7.f * static_cast<float>(i);
        v.lateral = 2.25f;
        v.idm = game::SpecOf(game::TrafficKind::Car).idm;
    }
    float lastStood = 0;
    Drive(m, 90, {}, [&] {
        if (m.vehicles()[19].speed < 0.1f) lastStood = static_cast<float>(m.time());
    });
    EXPECT_GT(lastStood, 40.f) << "the back of the queue waited well into green";
    EXPECT_EQ(m.counters().respawnedStuck, 0);
    EXPECT_LT(m.counters().longestStandstillSeconds, 1.f);
    EXPECT_EQ(m.counters().redLightsRun, 0);
}

TEST(TrafficModel, PassesAStandingBusWhenTheOtherLaneIsClearAndNeverTouchesIt) {
    TrafficModel m = OneVehicle(0, 200, 12);
    const std::vector<TrafficObstacle> bus{BusAt(400)};
    bool touched = false;
    Drive(m, 40, bus, [&] {
        const auto& v = m.vehicles()[0];
        if (std::abs(v.lateral - 2.25f) < (1.8f + 2.5f) / 2 && v.s + 2.2f > 394.f && v.s - 2.2f < 406.f)
            touched = true;
    });
    EXPECT_GT(m.vehicles()[0].s, 420.f) << "went round";
    EXPECT_NEAR(m.vehicles()[0].lateral, 2.25f, 0.01f) << "and back into its lane";
    EXPECT_FALSE(touched);
    EXPECT_EQ(m.counters().busCollisions, 0);
}

TEST(TrafficModel, WaitsBehindABusPullingOutOrAnOncomingStream) {
    struct Case {
        const char* name;
        bool indicating;
        float oncomingAt;  // road distance of an oncoming car, 0 for none
        float oncomingSpeed;
        bool passes;
    };
    const Case cases[] = {
        {"bus indicating out", true, 0, 0, false},
        {"oncoming car close", false, 480, 13, false},
        {"oncoming car far off", false, 900, 13, true},
        {"a car standing in the other lane close ahead, about to move off", false, 470, 0, false},
        {"a car standing in the other lane far off", false, 700, 0, true},
    };
    for (const Case& c : cases) {
        TrafficModel m(Road());
        m.Populate(c.oncomingAt > 0 ? 2 : 1, {});
        Vehicle(m) = m.vehicles()[0];
        Vehicle(m).lane = 0, Vehicle(m).s = 370, Vehicle(m).speed = 0, Vehicle(m).lateral = 2.25f;
        if (c.oncomingAt > 0) {
            TrafficVehicle& o = Vehicle(m, 1);
            o.lane = 1, o.s = 1000 - c.oncomingAt, o.speed = c.oncomingSpeed, o.lateral = -2.25f;
            o.idm.desiredSpeed = c.oncomingSpeed > 0 ? o.idm.desiredSpeed : 0.f;  // it stays put
        }
        bool passed = false;
        Drive(m, 3, {BusAt(400, 0, c.indicating)}, [&] { passed = passed || m.vehicles()[0].passing; });
        EXPECT_EQ(passed, c.passes) << c.name;
        EXPECT_EQ(m.counters().busCollisions, 0) << c.name;
    }
}

TEST(TrafficModel, NeverDrivesIntoABusThatCutsInFront) {
    TrafficModel m = OneVehicle(0, 300, 13.9f);
    // The bus appears 3 m ahead, coming out across the lane at a crawl.
    const std::vector<TrafficObstacle> bus{{305.2f, 317.2f, 1.f, 4.f, 1.f, false, true}};
    Drive(m, 5, bus);
    EXPECT_EQ(m.counters().busCollisions, 0);
    EXPECT_LE(m.vehicles()[0].s + 2.2f, 305.2f);
}

TEST(TrafficModel, AKnockedVehicleStopsWithHazardsThenMovesOn) {
    TrafficModel m = OneVehicle(0, 300, 0);
    auto settings = m.settings();
    // The bus runs into it from behind, then backs off.
    Drive(m, 0.5f, {BusAt(294, 3)});
    EXPECT_EQ(m.counters().busCollisions, 1);
    EXPECT_EQ(m.vehicles()[0].indicator, 2);
    EXPECT_FLOAT_EQ(m.vehicles()[0].speed, 0.f);
    Drive(m, 2, {BusAt(294, 3)});
    EXPECT_EQ(m.counters().busCollisions, 1) << "one knock counts once";
    Drive(m, settings.hazardSeconds, {BusAt(270)});
    EXPECT_EQ(m.vehicles()[0].indicator, 0);
    EXPECT_GT(m.vehicles()[0].speed, 1.f) << "moves on";
}

TEST(TrafficModel, TheWatchdogClearsAJamOutOfSightAndCountsIt) {
    TrafficModel m(Road(1000));
    m.Populate(20, {});
    // A wall across the whole road: nothing can pass it in either direction.
    const std::vector<TrafficObstacle> wall{{495, 505, -4.5f, 4.5f, 0, false, false}};
    // The camera sees the 200 m round the wall.
    const TrafficModel::Visibility sees = [](float d, float) { return d > 400 && d < 600; };
    bool seenComingBack = false;
    std::vector<float> before;
    for (const auto& v : m.vehicles()) before.push_back(m.RoadDistance(v.lane, v.s));
    Drive(
        m, 180, wall,
        [&] {
            for (size_t i = 0; i < m.vehicles().size(); ++i) {
                const auto& v = m.vehicles()[i];
                const float d = m.RoadDistance(v.lane, v.s);
                // A jump of more than a step's travel is a vehicle put back: never where it is seen.
                if (v.active && std::abs(d - before[i]) > 2.f && sees(d, v.lateral)) seenComingBack = true;
                before[i] = d;
            }
        },
        sees);
    EXPECT_GT(m.counters().respawnedStuck, 0);
    EXPECT_LE(m.counters().longestStandstillSeconds, 20.f + kDt);
    EXPECT_FALSE(seenComingBack);
    EXPECT_GT(SmallestGap(m), 0.f);
}

TEST(TrafficModel, DenseTrafficFlowsAndTheSameSeedGivesTheSameRoad) {
    auto run = [](unsigned seed) {
        TrafficModel m(Road(1400, seed));
        m.Populate(30, {BusAt(25)});
        float smallest = 1e9f;
        Drive(m, 120, {BusAt(25)}, [&] { smallest = std::min(smallest, SmallestGap(m)); });
        EXPECT_GT(smallest, 0.f);
        EXPECT_EQ(m.counters().respawnedStuck, 0);
        EXPECT_EQ(m.counters().busCollisions, 0);
        double sum = 0;
        for (const auto& v : m.vehicles()) sum += v.s * (v.lane + 1) + v.speed;
        return sum;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

TEST(TrafficModel, ReportsTheNearestVehicleAheadAndThoseComingFromBehind) {
    TrafficModel m(Road());
    m.Populate(3, {});
    Vehicle(m, 0).lane = 0, Vehicle(m, 0).s = 200, Vehicle(m, 0).speed = 10, Vehicle(m, 0).lateral = 2.25f;
    Vehicle(m, 1).lane = 0, Vehicle(m, 1).s = 150, Vehicle(m, 1).speed = 12, Vehicle(m, 1).lateral = 2.25f;
    Vehicle(m, 2).lane = 1, Vehicle(m, 2).s = 1000 - 180, Vehicle(m, 2).speed = 9,
               Vehicle(m, 2).lateral = -2.25f;
    const auto ahead = m.NearestAhead(160, 1.f, 3.5f);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->gap, 200 - m.vehicles()[0].length / 2 - 160, 1e-3);
    EXPECT_FLOAT_EQ(ahead->speed, 10);
    EXPECT_FALSE(m.NearestAhead(300, 1.f, 3.5f));
    const auto behind = m.ApproachingFromBehind(170, 1.f, 3.5f);
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_NEAR(behind[0].distance, 170 - (150 + m.vehicles()[1].length / 2), 1e-3);
    EXPECT_FLOAT_EQ(behind[0].speed, 12);
}
}  // namespace

namespace {
TEST(TrafficModel, SideRoadTrafficGivesWayAndJoinsTheNearLaneInAGap) {
    struct Case {
        const char* name;
        int side;
        float streamAt;  // road distance of a vehicle in the near lane coming up, 0 for none
        bool joinsWithinFourSeconds;
        int lane;
    };
    const Case cases[] = {
        {"right, clear road", 1, 0, true, 0},        {"left, clear road", -1, 0, true, 1},
        {"right, a car 40 m off", 1, 460, false, 0}, {"left, a car 40 m off", -1, 540, false, 1},
        {"right, a car gone past", 1, 560, true, 0},
    };
    for (const Case& c : cases) {
        TrafficModel m(Road());
        m.AddSideRoad({500, c.side});
        m.AddSideRoad({5, 1});  // too near the end to be joined: left out
        ASSERT_EQ(m.sideRoads().size(), 1u);
        m.Populate(2, {});
        TrafficVehicle& waiting = Vehicle(m, 0);
        waiting.sideRoad = 0, waiting.sideLeft = 0.5f, waiting.speed = 0;
        TrafficVehicle& other = Vehicle(m, 1);
        const int lane = c.side > 0 ? 0 : 1;
        other.lane = lane, other.lateral = m.LaneCentre(lane);
        other.s = c.streamAt > 0 ? (lane == 0 ? c.streamAt : 1000 - c.streamAt) : 900;
        other.speed = 12;
        bool joined = false;
        Drive(m, 4, {}, [&] {
            const auto& w = m.vehicles()[0];
            if (w.sideRoad < 0 && !joined) {
                joined = true;
                EXPECT_EQ(w.lane, c.lane) << c.name;
                EXPECT_GT(SmallestGap(m), 0.f) << c.name;
            }
            if (w.sideRoad >= 0) {
                EXPECT_EQ(w.indicator, 1) << c.name << ": indicates its turn";
            }
        });
        EXPECT_EQ(joined, c.joinsWithinFourSeconds) << c.name;
        if (joined) {
            EXPECT_GT(m.vehicles()[0].speed, 2.f) << c.name;
        }
    }
}
}  // namespace

// The density changed during a route: vehicles come on and leave only where the camera does
// not look, and the road ends up carrying what is asked for, never more than it holds.
TEST(TrafficModel, ADensityChangedMidRouteAddsAndRemovesVehiclesOutOfSight) {
    TrafficModel m(Road(2000));
    m.Populate(10, {}, 30);
    EXPECT_EQ(m.activeVehicles(), 10);
    EXPECT_EQ(m.vehicles().size(), 30u);
    const TrafficModel::Visibility sees = [](float d, float) { return d > 800 && d < 1200; };
    // A vehicle leaving keeps its place in the model, one coming on is where it came on.
    std::vector<bool> wasActive;
    auto remember = [&] {
        wasActive.clear();
        for (const auto& v : m.vehicles()) wasActive.push_back(v.active);
    };
    bool changedInSight = false;
    auto watch = [&] {
        for (size_t i = 0; i < m.vehicles().size(); ++i) {
            const auto& v = m.vehicles()[i];
            const float at = m.RoadDistance(v.lane, v.s);
            if (v.active != wasActive[i] && sees(at, v.lateral)) changedInSight = true;
        }
        remember();
    };
    remember();
    m.SetWanted(25);
    Drive(m, 5, {}, watch, sees);
    EXPECT_EQ(m.activeVehicles(), 25);
    EXPECT_EQ(m.counters().peakVehicles, 25);
    m.SetWanted(4);
    Drive(m, 120, {}, watch, sees);
    EXPECT_EQ(m.activeVehicles(), 4);
    EXPECT_FALSE(changedInSight);
    EXPECT_GT(SmallestGap(m), 0.f);
    m.SetWanted(99);  // no more than were built
    EXPECT_EQ(m.wanted(), 30);
    m.SetWanted(-3);
    EXPECT_EQ(m.wanted(), 0);
}

namespace {
// The smallest gap between any two vehicles' rectangles on the main road, whatever their way
// (along a lane, over the road, turning off or in); negative: they overlap.
float SmallestFootprintGap(const TrafficModel& m) {
    float smallest = 1e9f;
    const auto& vs = m.vehicles();
    for (size_t i = 0; i < vs.size(); ++i)
        for (size_t j = i + 1; j < vs.size(); ++j) {
            float a[4], b[4];
            if (!m.OnMainRoad(vs[i], &a[0], &a[1], &a[2], &a[3]) || !m.OnMainRoad(vs[j], &b[0], &b[1], &b[2], &b[3]))
                continue;
            const float along = std::max(a[0] - b[1], b[0] - a[1]);
            const float across = std::max(a[2] - b[3], b[2] - a[3]);
            smallest = std::min(smallest, std::max(along, across));
        }
    return smallest;
}

// A crossroads at 500 m with arms both sides: the main road's green for 10 s from the start,
// then amber and all-red, the arms' green from 15 s to 25 s.
TrafficModel Crossroads(int* signal) {
    TrafficModel m(Road(1000));
    *signal = m.AddSignal(SignalCycle({10.f, 3.f, 2.f, 0.f}));
    m.AddStopLine({0, 491, *signal, 0, 13.5f});
    m.AddStopLine({1, 491, *signal, 0, 13.5f});
    m.AddJunctionArms(500, *signal, true, true);
    return m;
}
}  // namespace

// From an arm's stop line a vehicle goes only on its own green, when the box is clear: right
// into the near lane, left over it into the far one, or straight over and away down the far arm.
TEST(TrafficModel, ArmTrafficGoesOnItsOwnGreenStraightOverLeftOrRight) {
    struct Case {
        int side;  // the arm it waits on
        int turn;
        int endsInLane;  // -1: down the far arm
    };
    for (const Case c : {Case{1, 1, 0}, Case{1, -1, 1}, Case{1, 0, -1}, Case{-1, 1, 1}, Case{-1, -1, 0},
                         Case{-1, 0, -1}}) {
        SCOPED_TRACE("arm " + std::to_string(c.side) + " turn " + std::to_string(c.turn));
        int signal = 0;
        TrafficModel m = Crossroads(&signal);
        ASSERT_EQ(m.sideRoads().size(), 2u);
        const int arm = c.side < 0 ? 0 : 1, far = 1 - arm;
        EXPECT_EQ(m.sideRoads()[static_cast<size_t>(arm)].side, c.side);
        EXPECT_EQ(m.sideRoads()[static_cast<size_t>(arm)].opposite, far);
        m.Populate(1, {});
        TrafficVehicle& v = Vehicle(m);
        v.sideRoad = arm, v.sideState = 0, v.sideLeft = 0.5f, v.speed = 0, v.turn = c.turn;
        double leftTheLineAt = -1;
        bool reachedTheFarArm = false;
        Drive(m, 30, {}, [&] {
            const TrafficVehicle& w = m.vehicles()[0];
            if (leftTheLineAt < 0 && (w.sideRoad != arm || w.sideState != 0)) leftTheLineAt = m.time();
            if (w.sideRoad == far && w.sideState == 2 && std::abs(w.lateral) > 20.f) reachedTheFarArm = true;
            EXPECT_GT(SmallestFootprintGap(m), 0.f);
        });
        ASSERT_GE(leftTheLineAt, 0) << "never went";
        EXPECT_EQ(m.signals()[0].StateAt(leftTheLineAt, 1), game::SignalState::Green) << "went at " << leftTheLineAt;
        if (c.endsInLane < 0) {
            EXPECT_TRUE(reachedTheFarArm);
        } else {
            EXPECT_EQ(m.vehicles()[0].sideRoad, -1);
            EXPECT_EQ(m.vehicles()[0].lane, c.endsInLane);
            EXPECT_NEAR(m.vehicles()[0].lateral, m.LaneCentre(c.endsInLane), 0.1f);
        }
        EXPECT_LT(m.counters().longestStandstillSeconds, 1.f) << "waiting at its red is no jam";
        EXPECT_EQ(m.counters().redLightsRun, 0);
    }
}

// On green a driver stops at the line when the queue beyond leaves no room to clear the box;
// without a box to keep clear it would have pulled up into it.
TEST(TrafficModel, OnGreenADriverKeepsClearOfABoxItCouldNotLeave) {
    for (const float box : {13.5f, 0.f}) {
        TrafficModel m = OneVehicle(0, 400, 13);
        const int signal = m.AddSignal(SignalCycle({80.f, 3.f, 2.f, 0.f}));  // green throughout
        m.AddStopLine({0, 491, signal, 0, box});
        const std::vector<TrafficObstacle> queue{{506, 530, -4.5f, 4.5f, 0, false, false}};
        float farthest = 0;
        Drive(m, 20, queue, [&] {
            const auto& v = m.vehicles()[0];
            farthest = std::max(farthest, v.s + v.length / 2);
        });
        if (box > 0) {
            EXPECT_LE(farthest, 491.f) << "waited at the line";
            EXPECT_GT(farthest, 485.f) << "close to it";
            EXPECT_EQ(m.counters().longestStandstillSeconds, 0.f) << "waiting at the line is no jam";
        } else {
            EXPECT_GT(farthest, 495.f) << "pulled into the box";
        }
        Drive(m, 20, {});  // the queue moved on
        EXPECT_GT(m.vehicles()[0].s, 520.f) << box;
    }
}

// Main-road drivers turn off into the arm on their right only (never across the oncoming
// lane), slowing for the corner; nobody overlaps anybody and no red is run.
TEST(TrafficModel, SomeDriversTurnOffIntoTheArmOnTheirRight) {
    TrafficModel m(Road(2000));
    const int signal = m.AddSignal(SignalCycle({40.f, 3.f, 2.f, 0.f}));
    m.AddStopLine({0, 991, signal, 0, 13.5f});
    m.AddStopLine({1, 991, signal, 0, 13.5f});
    m.AddJunctionArms(1000, signal, true, true);
    m.Populate(24, {});
    int turnedRight[2] = {0, 0}, turnedLeft = 0;
    std::vector<int> was(m.vehicles().size(), -1);
    float fastestIntoTheArm = 0;
    Drive(m, 300, {}, [&] {
        for (size_t i = 0; i < m.vehicles().size(); ++i) {
            const TrafficVehicle& v = m.vehicles()[i];
            const int now = v.active && v.sideRoad >= 0 && v.sideState == 2 ? v.sideRoad : -1;
            if (now >= 0 && was[i] < 0 && std::abs(std::abs(v.lateral) - m.LaneCentre(0)) < 1.f) {
                // Just round the corner from its lane: the arm on that lane's right?
                const int rightArm = v.lane == 0 ? 1 : 0;
                if (now == rightArm)
                    ++turnedRight[v.lane];
                else
                    ++turnedLeft;
                fastestIntoTheArm = std::max(fastestIntoTheArm, v.speed);
            }
            was[i] = now;
        }
        EXPECT_GT(SmallestFootprintGap(m), 0.f);
    });
    EXPECT_GT(turnedRight[0], 0);
    EXPECT_GT(turnedRight[1], 0);
    EXPECT_EQ(turnedLeft, 0);
    EXPECT_LE(fastestIntoTheArm, 5.01f);
    EXPECT_EQ(m.counters().redLightsRun, 0);
    EXPECT_LT(m.counters().longestStandstillSeconds, 20.f);
}

// Behind the player's bus waiting at a red light a queue is the light's, not a jam: nobody in
// it is taken away, however long the red.
TEST(TrafficModel, AQueueBehindTheBusAtARedIsNoJam) {
    TrafficModel m = OneVehicle(0, 420, 10);
    const int signal = m.AddSignal(SignalCycle({30.f, 4.f, 2.f, 30.f}));  // red for 38 s from 4 s
    m.AddStopLine({0, 491, signal, 0, 13.5f});
    const std::vector<TrafficObstacle> bus{BusAt(484)};  // its front 1 m before the line
    Drive(m, 40, bus);
    EXPECT_EQ(m.counters().respawnedStuck, 0);
    EXPECT_EQ(m.counters().longestStandstillSeconds, 0.f);
    // 7 m back from the bus, with room to pull round it once the light changes.
    EXPECT_NEAR(m.vehicles()[0].s + m.vehicles()[0].length / 2, 471.f, 2.f) << "waited behind the bus";
}

// Down an arm the camera watches, one vehicle parked at its end and one waiting behind it are
// off the road and in nobody's way: neither counts as standing in traffic. Unwatched, both go.
TEST(TrafficModel, VehiclesParkedDownAnArmAreNoJam) {
    for (const bool watched : {true, false}) {
        int signal = 0;
        TrafficModel m = Crossroads(&signal);
        m.Populate(2, {});
        for (size_t i = 0; i < 2; ++i) {
            TrafficVehicle& v = Vehicle(m, i);
            v.sideRoad = 1, v.sideState = 2, v.sideAt = 500 - 1.75f, v.speed = 0;
            v.lateral = i == 0 ? 46.f : 38.f;
        }
        const TrafficModel::Visibility sees = [&](float, float) { return watched; };
        Drive(m, 30, {}, {}, sees);
        if (watched) {
            EXPECT_EQ(m.counters().longestStandstillSeconds, 0.f);
        }
        EXPECT_EQ(m.counters().respawnedStuck, 0) << watched;
        const bool stillThere = m.vehicles()[0].sideRoad == 1 && m.vehicles()[1].sideRoad == 1;
        EXPECT_EQ(stillThere, watched);
    }
}
