// The traffic of one road: two lanes, one each way, driven by the Intelligent Driver Model on
// kinematic paths (a position along the lane and a sideways offset, never a physics body).
// Drivers keep their gap, stop at red lights and stand clear of the player's bus, go round
// one that stands in their lane when the other lane leaves a gap, and a watchdog brings back
// anyone who stood still too long (out of the camera's sight), so the road never jams for
// good. Scene-free: the caller maps road distance and offset to the world.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "game/traffic/GapAcceptance.h"
#include "game/traffic/SignalCycle.h"
#include "game/traffic/TrafficVehicle.h"

namespace game {

// Where a lane must stop for a light: `at` metres along the lane, shown `phase` of `signal`.
struct TrafficStopLine {
    int lane = 0;
    float at = 0;
    int signal = 0;
    int phase = 0;
    // Metres past the line a vehicle must be able to clear (the junction's box): on green it
    // waits at the line rather than stand in the box behind a queue. 0: no box.
    float clearBeyond = 0;
};

// A side road meeting the main road with give-way lines: its traffic waits at the line until
// the near lane leaves a gap, then turns right into it (into the forward lane from a side road
// on the right, into the other lane from one on the left).
struct TrafficSideRoad {
    float at = 0;  // road distance of its centre line
    int side = 1;  // 1 right of the main road, -1 left
    // A junction's arm: its traffic goes on `phase` of `signal`'s green, straight over to the
    // `opposite` arm (when there is one), left or right. -1: a give-way side road.
    int signal = -1;
    int phase = 1;
    int opposite = -1;
};

// Something on the road the model does not move (the player's bus), as the rectangle it
// covers in road coordinates.
struct TrafficObstacle {
    float from = 0, to = 0;      // road distance it covers
    float left = 0, right = 0;   // lateral extent, metres right of the centre line (left < right)
    float speed = 0;             // m/s along the road's distance
    bool indicatingOut = false;  // about to pull out (of a stand): nobody starts round it
    bool countsKnocks = true;    // a vehicle it touches stops with hazards, and it is counted
};

struct TrafficCounters {
    int peakVehicles = 0;
    int busCollisions = 0;
    float longestStandstillSeconds = 0;  // outside red lights and their queues
    int respawnedStuck = 0;
    int redLightsRun = 0;
    int crossTraffic = 0;  // went from a junction's arm over or into the main road on its green
    int turnedOff = 0;     // left the main road down a junction's arm
};

class TrafficModel {
public:
    struct Settings {
        float roadLength = 1000.f;
        float laneOffset = 2.25f;     // lane centre from the centre line
        float stuckSeconds = 20.f;    // the watchdog's limit
        float hazardSeconds = 6.f;    // how long a knocked vehicle stands with hazards on
        float obstacleGap = 7.f;      // m left behind a standing obstacle, room to pull round it
        float passCriticalGap = 4.f;  // s of clear oncoming lane wanted beyond the pass itself
        unsigned seed = 1;
    };
    // Whether the camera can see a point at a road distance and lateral offset.
    using Visibility = std::function<bool(float roadDistance, float lateral)>;

    explicit TrafficModel(Settings settings);

    int AddSignal(const SignalCycle& cycle);
    void AddStopLine(const TrafficStopLine& line);
    const std::vector<SignalCycle>& signals() const { return signals_; }
    SignalState SignalFor(const TrafficStopLine& line) const;
    void AddSideRoad(const TrafficSideRoad& road);
    // A signalised crossroads at road distance `at`: its arms to the left and right go on
    // phase 1 of `signal`, and main-road traffic may turn off into the arm on its right.
    void AddJunctionArms(float at, int signal, bool left, bool right);
    const std::vector<TrafficSideRoad>& sideRoads() const { return sideRoads_; }
    // Where a vehicle on a side road is, in road terms (distance along, lateral offset).
    std::pair<float, float> SideRoadPlace(const TrafficVehicle& v) const;
    // The rectangle a vehicle covers on the main road (from, to, left, right), if it is on it:
    // on its lane, or crossing, turning off or just turned in.
    bool OnMainRoad(const TrafficVehicle& v, float* from, float* to, float* left, float* right) const;
    const std::vector<TrafficStopLine>& stopLines() const { return stopLines_; }

    // Puts `count` vehicles on the road, spread over both lanes, clear of the obstacles; with a
    // larger `capacity`, the vehicles up to it wait off the road for SetWanted to call them.
    void Populate(int count, const std::vector<TrafficObstacle>& keepClear, int capacity = 0);
    // How many vehicles the road should carry now (at most its capacity): those beyond it leave
    // as soon as the camera cannot see them, those called come on out of its sight.
    void SetWanted(int count);
    int wanted() const { return wanted_; }
    // One step of `dt` seconds with the obstacles where they are now.
    void Step(float dt, const std::vector<TrafficObstacle>& obstacles, const Visibility& visible);

    const std::vector<TrafficVehicle>& vehicles() const { return vehicles_; }
    const TrafficCounters& counters() const { return counters_; }
    double time() const { return time_; }
    const Settings& settings() const { return settings_; }
    int activeVehicles() const;

    // Road distance of a lane position, and the road direction (+1/-1) a lane drives.
    float RoadDistance(int lane, float s) const { return lane == 0 ? s : settings_.roadLength - s; }
    static float Direction(int lane) { return lane == 0 ? 1.f : -1.f; }
    float LaneCentre(int lane) const { return lane == 0 ? settings_.laneOffset : -settings_.laneOffset; }

    struct Ahead {
        float gap = 0;    // m from `front` to the vehicle's rear
        float speed = 0;  // its speed along the road's distance
    };
    // The nearest vehicle ahead (in the road's direction) of road distance `front` that covers
    // any of the lateral band [left, right].
    std::optional<Ahead> NearestAhead(float front, float left, float right) const;
    // Vehicles coming up from behind road distance `rear` in the band, for gap acceptance.
    std::vector<Approacher> ApproachingFromBehind(float rear, float left, float right) const;

private:
    struct Body {  // anything a driver may have to stop for, in road coordinates
        float from, to, left, right, speed;
        int vehicle;  // index, or -1 for an obstacle
        bool passable;
    };
    struct Leader {
        float gap = Idm::kFreeRoad;
        float speed = 0;
        int body = -1;      // index into bodies_, -1 a stop line or nothing
        int stopLine = -1;  // the red (or amber) line it stops for
    };
    float Front(const TrafficVehicle& v) const { return v.s + v.length / 2; }
    Leader FindLeader(const TrafficVehicle& v, float left, float right, int self) const;
    void Drive(TrafficVehicle& v, int self, float dt);
    // Drive's steps, in the order it takes them.
    void StandWithHazards(TrafficVehicle& v, float dt) const;
    // The one followed in the band the vehicle drives in (and `target`, the lateral it steers
    // for); calls off a pass that would end nose to nose.
    Leader LeaderInBand(TrafficVehicle& v, int self, float& target) const;
    // Whether the lane's next stop line holds it; if so the line becomes its leader.
    bool StopsForSignal(TrafficVehicle& v, float front, Leader& leader) const;
    // Acceleration behind the leader and for the corner it turns off at (`turnGap` to it).
    float PlanAcceleration(TrafficVehicle& v, const Leader& leader, bool passableLeader, float& turnGap);
    // Forward (never into the leader) and sideways toward `target`; the distance moved.
    float StepForward(TrafficVehicle& v, const Leader& leader, float acc, float front, float target, float dt);
    void TurnIntoArm(TrafficVehicle& v);
    void EndPass(TrafficVehicle& v, int self) const;
    void TimeStandstill(TrafficVehicle& v, const Leader& leader, float dt) const;
    bool TryStartPass(TrafficVehicle& v, const Leader& leader) const;
    bool LaneClear(const TrafficVehicle& v, float from, float to, float left, float right, int self) const;
    bool TryPlace(TrafficVehicle& v, const Visibility* visible);
    bool TryPlaceOnSideRoad(TrafficVehicle& v, const Visibility& visible);
    void DriveSideRoad(TrafficVehicle& v, int self, float dt);
    // DriveSideRoad's steps: across the road or down an arm; up to the line and waiting there
    // (true once it may go); straight over; whether both lanes it enters have the gap.
    void DriveAcross(TrafficVehicle& v, int self, float dt);
    bool ReadyAtLine(TrafficVehicle& v, const TrafficSideRoad& r, int self, float dt);
    void StartAcross(TrafficVehicle& v, const TrafficSideRoad& r);
    bool StreamsLetIn(const TrafficVehicle& v, const TrafficSideRoad& r, int self, int nearLane, int lane) const;
    void JoinFromSideRoad(TrafficVehicle& v, const TrafficSideRoad& r, int lane, float lateral);
    bool BoxClear(const TrafficSideRoad& r, int self) const;
    bool AtArmEnd(const TrafficVehicle& v) const;
    bool ArmTaken(int arm, int self) const;
    // Whether something standing in `lane` waits at a light that is not green just ahead of it.
    bool WaitsAtALight(int lane, const Body& b) const;
    void DecideTurnOff(TrafficVehicle& v);
    void Respawn(TrafficVehicle& v, const Visibility& visible);
    void BuildBodies(const std::vector<TrafficObstacle>& obstacles);
    void CountKnocks(const std::vector<TrafficObstacle>& obstacles);

    Settings settings_;
    std::vector<SignalCycle> signals_;
    std::vector<TrafficStopLine> stopLines_;
    std::vector<TrafficSideRoad> sideRoads_;
    struct Junction {
        float at = 0;
        int arm[2] = {-1, -1};  // side road index of its left and right arm
    };
    std::vector<Junction> junctions_;
    std::vector<TrafficVehicle> vehicles_;
    std::vector<Body> bodies_;
    std::vector<TrafficObstacle> keepClear_;
    TrafficCounters counters_;
    std::mt19937 rng_;
    double time_ = 0;
    int wanted_ = 0;
};

}  // namespace game
