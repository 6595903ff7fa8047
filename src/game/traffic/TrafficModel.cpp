#include "game/traffic/TrafficModel.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// A vehicle put back on the road: a fresh state that keeps its identity and manners, sized
// for `kind`.
void ResetAs(TrafficVehicle& v, TrafficKind kind) {
    const int id = v.id;
    const IdmParams idm = v.idm;
    v = TrafficVehicle{};
    v.id = id;
    v.kind = kind;
    v.idm = idm;
    v.length = SpecOf(kind).length;
    v.width = SpecOf(kind).width;
}
constexpr float kStanding = 0.1f;      // m/s below which a vehicle counts as standing
constexpr float kBumper = 0.3f;        // m never closed on a leader, whatever the model says
constexpr float kBandMargin = 0.3f;    // m each side of a footprint a driver watches
constexpr float kSteerRatio = 0.6f;    // m sideways per metre forward at most
constexpr float kRespawnClear = 35.f;  // m kept free ahead and behind a vehicle put back
constexpr float kObstacleClear = 60.f;
constexpr float kEndMargin = 2.f;      // m before a lane's end where a vehicle leaves the road
constexpr float kPullingAway = 0.5f;   // m/s of the one ahead that tells a queue is moving
constexpr float kGiveWayGap = 5.f;     // s a vehicle at a give-way line wants in the lane it joins
constexpr float kOncomingPace = 9.f;   // m/s assumed of an oncoming vehicle that stands
constexpr float kAbortPassGap = 40.f;  // m: someone this close ahead in the other lane calls a pass off
constexpr float kArmLength = 45.f;     // m a junction's arm runs out from the road's edge
constexpr float kTurnSpeed = 5.f;      // m/s round a corner
constexpr float kLeaveSpeed = 9.f;     // m/s driving away down an arm
constexpr float kTurnOffShare = 4.f;   // one in this many main-road drivers turns off where it can
}  // namespace

TrafficModel::TrafficModel(Settings settings) : settings_(settings), rng_(settings.seed) {}

int TrafficModel::AddSignal(const SignalCycle& cycle) {
    signals_.push_back(cycle);
    return static_cast<int>(signals_.size()) - 1;
}

void TrafficModel::AddStopLine(const TrafficStopLine& line) {
    // A line that names no signal of this road, or a lane it lacks, would index out of range.
    if (line.signal < 0 || line.signal >= static_cast<int>(signals_.size())) return;
    if (line.lane != 0 && line.lane != 1) return;
    stopLines_.push_back(line);
}

SignalState TrafficModel::SignalFor(const TrafficStopLine& line) const {
    return signals_[static_cast<size_t>(line.signal)].StateAt(time_, line.phase);
}

void TrafficModel::AddSideRoad(const TrafficSideRoad& road) {
    // One off the end of the road, or on no side of it, could never be joined.
    if (road.at < 20.f || road.at > settings_.roadLength - 20.f || (road.side != 1 && road.side != -1))
        return;
    // Lights this road lacks would index out of range.
    if (road.signal >= static_cast<int>(signals_.size()) || (road.signal >= 0 && road.phase != 0 && road.phase != 1))
        return;
    TrafficSideRoad r = road;
    if (r.signal < 0) r.opposite = -1;  // straight over only at lights
    sideRoads_.push_back(r);
}

void TrafficModel::AddJunctionArms(float at, int signal, bool left, bool right) {
    if (signal < 0 || signal >= static_cast<int>(signals_.size())) return;
    Junction j;
    j.at = at;
    for (int side : {-1, 1}) {
        if (!(side < 0 ? left : right)) continue;
        const size_t before = sideRoads_.size();
        AddSideRoad({at, side, signal, 1, -1});
        if (sideRoads_.size() > before) j.arm[side > 0 ? 1 : 0] = static_cast<int>(before);
    }
    if (j.arm[0] < 0 && j.arm[1] < 0) return;
    if (j.arm[0] >= 0 && j.arm[1] >= 0) {
        sideRoads_[static_cast<size_t>(j.arm[0])].opposite = j.arm[1];
        sideRoads_[static_cast<size_t>(j.arm[1])].opposite = j.arm[0];
    }
    junctions_.push_back(j);
}

bool TrafficModel::OnMainRoad(const TrafficVehicle& v, float* from, float* to, float* left, float* right) const {
    if (!v.active) return false;
    if (v.sideRoad < 0) {
        const float d = RoadDistance(v.lane, v.s);
        *from = d - v.length / 2, *to = d + v.length / 2;
        *left = v.lateral - v.width / 2, *right = v.lateral + v.width / 2;
        return true;
    }
    if (v.sideState == 0) return false;  // still on its side road
    // Across the road: its length lies across the lanes.
    *from = v.sideAt - v.width / 2, *to = v.sideAt + v.width / 2;
    *left = v.lateral - v.length / 2, *right = v.lateral + v.length / 2;
    const float kerb = 2.f * settings_.laneOffset;
    return *right > -kerb && *left < kerb;
}

std::pair<float, float> TrafficModel::SideRoadPlace(const TrafficVehicle& v) const {
    if (v.sideState != 0) return {v.sideAt, v.lateral};
    const TrafficSideRoad& r = sideRoads_[static_cast<size_t>(v.sideRoad)];
    const float kerb = 2.f * settings_.laneOffset;  // the road's half width
    // Driving on the right of the side road: on the far side of its centre line for one on
    // the right of the main road, the near side for one on the left.
    return {r.at + static_cast<float>(r.side) * 1.75f,
            static_cast<float>(r.side) * (kerb + 0.5f + v.sideLeft + v.length / 2)};
}

bool TrafficModel::BoxClear(const TrafficSideRoad& r, int self) const {
    // Nobody in the junction's box, nor coming through it, across the whole road.
    for (const Body& b : bodies_)
        if (b.vehicle != self && b.to > r.at - 8.f && b.from < r.at + 8.f) return false;
    return true;
}

void TrafficModel::JoinFromSideRoad(TrafficVehicle& v, const TrafficSideRoad& r, int lane, float lateral) {
    const float joinAt = r.at + static_cast<float>(r.side) * 1.75f;  // road distance where it comes out
    v.sideRoad = -1;
    v.sideState = 0;
    v.lane = lane;
    v.s = lane == 0 ? joinAt + v.length / 2 : settings_.roadLength - joinAt + v.length / 2;
    v.lateral = lateral;  // from the side it came, steering into the lane
    v.speed = std::max(v.speed, 2.5f);
    v.standstill = 0;
    v.decidedAt = -1;
    v.turnOff = -1;
}

bool TrafficModel::ArmTaken(int arm, int self) const {
    for (size_t i = 0; i < vehicles_.size(); ++i) {
        const TrafficVehicle& o = vehicles_[i];
        if (static_cast<int>(i) != self && o.active && o.sideRoad >= 0 && o.sideState == 2) {
            const TrafficSideRoad& r = sideRoads_[static_cast<size_t>(arm)];
            // Driving away down that arm's outgoing lane (or parked at its end).
            if (std::abs(o.sideAt - (r.at - static_cast<float>(r.side) * 1.75f)) < 1.f && o.lateral * static_cast<float>(r.side) > 0)
                return true;
        }
    }
    return false;
}

bool TrafficModel::AtArmEnd(const TrafficVehicle& v) const {
    return v.sideRoad >= 0 && v.sideState == 2 &&
           std::abs(v.lateral) > 2.f * settings_.laneOffset + kArmLength - v.length / 2 - 1.f;
}

void TrafficModel::DriveAcross(TrafficVehicle& v, int self, float dt) {
    // Over the main road (state 1) or away down an arm (state 2), its length across the
    // road: it stops for anything ahead on its way, and at the arm's end stands until
    // nobody looks.
    const TrafficSideRoad& r = sideRoads_[static_cast<size_t>(v.sideRoad)];
    const float kerb = 2.f * settings_.laneOffset;
    const float out = v.sideState == 1 ? -static_cast<float>(r.side) : (v.lateral > 0 ? 1.f : -1.f);
    const float front = v.lateral + out * v.length / 2;
    float gap = Idm::kFreeRoad;
    for (const Body& b : bodies_) {
        if (b.vehicle == self || b.to <= v.sideAt - v.width / 2 - kBandMargin ||
            b.from >= v.sideAt + v.width / 2 + kBandMargin)
            continue;
        const float ahead = out > 0 ? b.left - front : front - b.right;
        if (ahead > -0.5f) gap = std::min(gap, std::max(ahead, 0.f));
    }
    for (size_t i = 0; i < vehicles_.size(); ++i) {  // one driving away ahead on the same arm
        const TrafficVehicle& o = vehicles_[i];
        if (static_cast<int>(i) == self || !o.active || o.sideRoad < 0 || o.sideState != 2 ||
            std::abs(o.sideAt - v.sideAt) > 1.f)
            continue;
        const float ahead = (o.lateral - v.lateral) * out - (o.length + v.length) / 2;
        if ((o.lateral - v.lateral) * out > 0) gap = std::min(gap, std::max(ahead, 0.f));
    }
    IdmParams idm = v.idm;
    idm.desiredSpeed = std::min(idm.desiredSpeed, kLeaveSpeed);
    const bool end = AtArmEnd(v);
    float speed = end ? 0.f : std::max(0.f, v.speed + Idm::Acceleration(idm, v.speed, gap, 0) * dt);
    float ds = std::min(speed * dt, std::max(gap - kBumper, 0.f));
    speed = std::min(speed, ds / dt);
    v.lateral += out * ds;
    v.speed = speed;
    v.indicator = 0;
    // At the arm's end it has left the traffic: parked, in nobody's way, until it can go
    // unseen (nobody else drives down an arm it parks in). So is one waiting behind it,
    // off the main road.
    v.excused = end || (v.sideState == 2 && std::abs(v.lateral) - v.length / 2 > kerb);
    v.standstill = v.speed < kStanding && !v.excused ? v.standstill + dt : 0.f;
    if (v.sideState == 1 && std::abs(v.lateral) > kerb + v.length / 2 + 0.5f && v.lateral * out > 0) {
        v.sideState = 2;  // over the road and on to the far arm
        v.sideRoad = r.opposite;
    }
}

bool TrafficModel::ReadyAtLine(TrafficVehicle& v, const TrafficSideRoad& r, int self, float dt) {
    v.indicator = v.turn == 0 ? 0 : v.turn;
    // Up to the line, then wait there for its green or a gap in the stream it joins.
    const float gap = v.sideLeft + v.idm.minGap - 0.5f;
    const float acc = Idm::Acceleration(v.idm, v.speed, gap, 0);
    v.speed = std::max(0.f, v.speed + acc * dt);
    v.sideLeft = std::max(0.f, v.sideLeft - v.speed * dt);
    const bool standing = v.speed < kStanding;
    v.standstill = standing ? v.standstill + dt : 0.f;
    if (v.sideLeft > 1.f) return false;
    if (r.signal >= 0) {
        if (signals_[static_cast<size_t>(r.signal)].StateAt(time_, r.phase) != SignalState::Green) {
            v.excused = true;  // waiting at its red: the light's wait, not a jam
            v.standstill = 0;
            return false;
        }
        if (!BoxClear(r, self)) return false;
    }
    return true;
}

void TrafficModel::StartAcross(TrafficVehicle& v, const TrafficSideRoad& r) {
    // Straight over to the far arm, from where it stands at the line.
    const float side = static_cast<float>(r.side);
    const float kerb = 2.f * settings_.laneOffset;
    v.sideState = 1;
    ++counters_.crossTraffic;
    v.sideAt = r.at + side * 1.75f;
    v.lateral = side * (kerb + 0.5f + v.sideLeft + v.length / 2);
    v.speed = std::max(v.speed, 2.f);
    v.standstill = 0;
}

bool TrafficModel::StreamsLetIn(const TrafficVehicle& v, const TrafficSideRoad& r, int self, int nearLane,
                                int lane) const {
    const float joinAt = r.at + static_cast<float>(r.side) * 1.75f;
    for (int l : {nearLane, lane}) {
        const float dir = Direction(l), centre = LaneCentre(l);
        const float left = centre - v.width / 2 - kBandMargin, right = centre + v.width / 2 + kBandMargin;
        std::vector<Approacher> stream;
        for (const Body& b : bodies_) {
            if (b.vehicle == self || b.right <= left || b.left >= right) continue;
            // Nothing beside the mouth, nor just beyond it.
            if (b.to > std::min(joinAt - dir * 8.f, joinAt + dir * 14.f) &&
                b.from < std::max(joinAt - dir * 8.f, joinAt + dir * 14.f))
                return false;
            const float front = dir > 0 ? b.to : b.from;
            const float distance = (joinAt - front) * dir;
            if (distance > 0) stream.push_back({distance, b.speed * dir, b.to - b.from});
        }
        if (!GapAcceptance::Accept(stream, kGiveWayGap)) return false;
    }
    return true;
}

void TrafficModel::DriveSideRoad(TrafficVehicle& v, int self, float dt) {
    const TrafficSideRoad& r = sideRoads_[static_cast<size_t>(v.sideRoad)];
    v.excused = false;
    if (v.sideState != 0) {
        DriveAcross(v, self, dt);
        return;
    }
    if (!ReadyAtLine(v, r, self, dt)) return;
    if (v.turn == 0 && r.opposite >= 0 && ArmTaken(r.opposite, self)) v.turn = 1;  // its way over is taken
    if (v.turn == 0 && r.opposite >= 0) {
        StartAcross(v, r);
        return;
    }
    // Right into the near lane, or left into the far one across it.
    const int nearLane = r.side > 0 ? 0 : 1;
    const int lane = v.turn < 0 ? 1 - nearLane : nearLane;
    if (!StreamsLetIn(v, r, self, nearLane, lane)) return;
    // Turning left it comes out already across the near lane: half in it, it would hold up
    // that lane's queue while itself waiting behind whatever stands in it.
    const float side = static_cast<float>(r.side);
    if (r.signal >= 0) ++counters_.crossTraffic;
    JoinFromSideRoad(v, r, lane, lane == nearLane ? LaneCentre(lane) + side * 1.2f : LaneCentre(lane) + side * 0.3f);
}

bool TrafficModel::TryPlaceOnSideRoad(TrafficVehicle& v, const Visibility& visible) {
    if (sideRoads_.empty()) return false;
    const int index = static_cast<int>(rng_() % sideRoads_.size());
    for (const TrafficVehicle& other : vehicles_)
        if (other.active && other.sideRoad == index && other.sideState == 0)
            return false;  // one at a time coming down a side road
    const TrafficSideRoad& r = sideRoads_[static_cast<size_t>(index)];
    if (visible && visible(r.at, static_cast<float>(r.side) * (2.f * settings_.laneOffset + 30.f)))
        return false;
    ResetAs(v, v.kind == TrafficKind::Truck || v.kind == TrafficKind::Bus ? TrafficKind::Car : v.kind);
    v.sideRoad = index;
    v.sideState = 0;
    v.sideLeft = 35.f;
    v.speed = 6.f;
    v.active = true;
    // At lights it goes any way the junction has; from a give-way line it turns right.
    v.turn = r.signal < 0 ? 1 : r.opposite >= 0 ? static_cast<int>(rng_() % 3) - 1 : (rng_() % 2 ? 1 : -1);
    return true;
}

int TrafficModel::activeVehicles() const {
    return static_cast<int>(
        std::count_if(vehicles_.begin(), vehicles_.end(), [](auto& v) { return v.active; }));
}

void TrafficModel::BuildBodies(const std::vector<TrafficObstacle>& obstacles) {
    bodies_.clear();
    for (size_t i = 0; i < vehicles_.size(); ++i) {
        const TrafficVehicle& v = vehicles_[i];
        float from, to, left, right;
        if (!OnMainRoad(v, &from, &to, &left, &right)) continue;  // off the main road: nobody there meets it
        const float speed = v.sideRoad >= 0 ? 0.f : Direction(v.lane) * v.speed;
        bodies_.push_back({from, to, left, right, speed, static_cast<int>(i), v.sideRoad < 0 && v.hazard > 0});
    }
    for (const TrafficObstacle& o : obstacles)
        bodies_.push_back(
            {o.from, o.to, o.left, o.right, o.speed, -1, std::abs(o.speed) < 0.5f && !o.indicatingOut});
}

TrafficModel::Leader TrafficModel::FindLeader(const TrafficVehicle& v, float left, float right,
                                              int self) const {
    Leader best;
    const float dir = Direction(v.lane);
    const float centre = RoadDistance(v.lane, v.s);
    const float front = centre + dir * v.length / 2;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        if (b.vehicle == self || b.right <= left || b.left >= right) continue;
        // Ahead means its near end lies beyond our centre; one beside or behind is not followed.
        const float nearEnd = dir > 0 ? b.from : b.to;
        if ((nearEnd - centre) * dir <= 0) continue;
        const float gap = (nearEnd - front) * dir;
        if (gap < best.gap) best = {gap, b.speed * dir, static_cast<int>(i), -1};
    }
    return best;
}

bool TrafficModel::LaneClear(const TrafficVehicle&, float from, float to, float left, float right,
                             int self) const {
    for (const Body& b : bodies_) {
        if (b.vehicle == self || b.right <= left || b.left >= right) continue;
        if (b.to > from && b.from < to) return false;
    }
    return true;
}

bool TrafficModel::TryStartPass(TrafficVehicle& v, const Leader& leader) const {
    const Body& obstacle = bodies_[static_cast<size_t>(leader.body)];
    const float dir = Direction(v.lane);
    const float frontS = Front(v);
    // Never round anything near a stop line: that is a junction's queue, not a standing bus.
    for (const TrafficStopLine& line : stopLines_)
        if (line.lane == v.lane && line.at > frontS && line.at - frontS < 80.f) return false;
    const float other = -LaneCentre(v.lane);
    const float left = other - v.width / 2 - kBandMargin, right = other + v.width / 2 + kBandMargin;
    const float centre = RoadDistance(v.lane, v.s);
    const float farEnd = dir > 0 ? obstacle.to : obstacle.from;  // road distance where the pass ends
    const float zoneEnd = farEnd + dir * (v.length + 6.f);
    const float zoneStart = centre - dir * v.length;
    if (!LaneClear(v, std::min(zoneStart, zoneEnd), std::max(zoneStart, zoneEnd), left, right, -2))
        return false;
    // The oncoming lane must stay free for the whole pass, from a crawl, with a margin.
    const float passLength = std::abs(zoneEnd - centre) + v.length;
    const float passTime = std::sqrt(2.f * passLength / std::max(v.idm.maxAccel, 0.1f));
    std::vector<Approacher> oncoming;
    for (const Body& b : bodies_) {
        if (b.right <= left || b.left >= right) continue;
        const float nearEnd = dir > 0 ? b.from : b.to;
        const float distance = (nearEnd - zoneEnd) * dir;
        if (distance < 0) continue;
        // One that stands (at a light, in a queue) may move off at any moment: judged as if
        // it were already coming at a town's pace.
        const float towards = -b.speed * dir;
        oncoming.push_back(
            {distance, b.vehicle >= 0 ? std::max(towards, kOncomingPace) : towards, b.to - b.from});
    }
    if (!GapAcceptance::Accept(oncoming, passTime + settings_.passCriticalGap)) return false;
    v.passing = true;
    v.passUntil = v.lane == 0 ? farEnd + 4.f : settings_.roadLength - farEnd + 4.f;
    return true;
}

bool TrafficModel::WaitsAtALight(int lane, const Body& b) const {
    if (std::abs(b.speed) >= kPullingAway) return false;
    // Its front in this lane's terms, and the nearest line not far beyond it.
    const float front = lane == 0 ? b.to : settings_.roadLength - b.from;
    for (const TrafficStopLine& l : stopLines_)
        if (l.lane == lane && l.at > front - 1.f && l.at - front < 12.f && SignalFor(l) != SignalState::Green)
            return true;
    return false;
}

void TrafficModel::DecideTurnOff(TrafficVehicle& v) {
    if (v.passing || v.hazard > 0) return;
    const float d = RoadDistance(v.lane, v.s), dir = Direction(v.lane);
    // The arm on this lane's right: the main road's right going with it, its left against it.
    const int armSide = v.lane == 0 ? 1 : 0;
    for (size_t j = 0; j < junctions_.size(); ++j) {
        const Junction& junction = junctions_[j];
        const float ahead = (junction.at - d) * dir;
        if (ahead < 15.f || ahead > 60.f || static_cast<int>(j) == v.decidedAt) continue;
        v.decidedAt = static_cast<int>(j);
        const int arm = junction.arm[armSide];
        // Trucks and buses keep to the main road; some others turn off.
        v.turnOff = arm >= 0 && v.kind != TrafficKind::Truck && v.kind != TrafficKind::Bus && !ArmTaken(arm, -1) &&
                            static_cast<float>(rng_() % 1000) < 1000.f / kTurnOffShare
                        ? arm
                        : -1;
        return;
    }
}

void TrafficModel::StandWithHazards(TrafficVehicle& v, float dt) const {
    v.hazard = std::max(0.f, v.hazard - dt);
    v.speed = 0;
    v.indicator = v.hazard > 0 ? 2 : 0;
    v.standstill += dt;
    v.excused = false;
}

TrafficModel::Leader TrafficModel::LeaderInBand(TrafficVehicle& v, int self, float& target) const {
    const float home = LaneCentre(v.lane);
    target = v.passing ? -home : home;
    float left, right;
    if (v.passing) {
        // Out round an obstacle: watch the lane being used, not the one being left.
        left = target - v.width / 2 - kBandMargin;
        right = target + v.width / 2 + kBandMargin;
    } else {
        left = std::min(v.lateral, target) - v.width / 2 - kBandMargin;
        right = std::max(v.lateral, target) + v.width / 2 + kBandMargin;
    }
    Leader leader = FindLeader(v, left, right, self);
    if (v.passing && std::abs(v.lateral - home) < 1.5f && leader.body >= 0 && leader.speed < 0.5f &&
        leader.gap < kAbortPassGap && !bodies_[static_cast<size_t>(leader.body)].passable) {
        // Someone in the way in the other lane before it has pulled out far: back in and wait.
        v.passing = false;
        target = home;
        left = std::min(v.lateral, home) - v.width / 2 - kBandMargin;
        right = std::max(v.lateral, home) + v.width / 2 + kBandMargin;
        leader = FindLeader(v, left, right, self);
    }
    return leader;
}

bool TrafficModel::StopsForSignal(TrafficVehicle& v, float front, Leader& leader) const {
    // The next stop line of this lane: stop on red, and on amber when there is room to.
    int line = -1;
    float lineGap = Idm::kFreeRoad;
    for (size_t i = 0; i < stopLines_.size(); ++i) {
        const TrafficStopLine& l = stopLines_[i];
        if (l.lane != v.lane || l.at < front - 0.01f || l.at - front >= lineGap) continue;
        line = static_cast<int>(i);
        lineGap = l.at - front;
    }
    if (line < 0 || line == v.committedLine) return false;
    const TrafficStopLine& l = stopLines_[static_cast<size_t>(line)];
    const SignalState state = SignalFor(l);
    const float canStopIn = v.speed * v.speed / (4.f * v.idm.comfortDecel);
    bool stop = state == SignalState::Red;
    if (state == SignalState::Amber) {
        stop = lineGap > canStopIn;
        if (!stop) v.committedLine = line;  // too close to stop: go through, amber still shows
    }
    // Green, but the queue beyond leaves no room to get out of the box: wait at the line
    // (unless it turns off inside the box).
    if (!stop && l.clearBeyond > 0 && v.turnOff < 0 && leader.body >= 0 && leader.speed < 2.f &&
        leader.gap < lineGap + l.clearBeyond + v.length + v.idm.minGap && lineGap > canStopIn * 0.5f)
        stop = true;
    if (!(stop && lineGap < leader.gap)) return false;
    leader = {lineGap, 0, -1, line};
    return true;
}

float TrafficModel::PlanAcceleration(TrafficVehicle& v, const Leader& leader, bool passableLeader,
                                     float& turnGap) {
    // A standing obstacle is stopped for further back, leaving room to pull round it.
    float gap = leader.gap;
    if (passableLeader) gap -= settings_.obstacleGap - v.idm.minGap;
    float acc = Idm::Acceleration(v.idm, v.speed, gap, leader.speed);
    DecideTurnOff(v);
    turnGap = Idm::kFreeRoad;  // to the corner it turns off at
    if (v.turnOff >= 0) {
        const TrafficSideRoad& arm = sideRoads_[static_cast<size_t>(v.turnOff)];
        const float corner = arm.at - static_cast<float>(arm.side) * 1.75f;  // the arm's lane away
        turnGap = (corner - RoadDistance(v.lane, v.s)) * Direction(v.lane);
        // Slows to take the corner, as if behind one going round it.
        acc = std::min(acc, Idm::Acceleration(v.idm, v.speed, std::max(turnGap, 0.f) + v.idm.minGap, kTurnSpeed));
    }
    return acc;
}

float TrafficModel::StepForward(TrafficVehicle& v, const Leader& leader, float acc, float front, float target,
                                float dt) {
    float speed = std::max(0.f, v.speed + acc * dt);
    float ds = speed * dt;
    if (std::isfinite(leader.gap)) {
        const float room = leader.stopLine >= 0 ? leader.gap : leader.gap - kBumper;
        if (ds > std::max(room, 0.f)) {
            ds = std::max(room, 0.f);
            speed = std::min(speed, ds / dt);
        }
    }
    const float newFront = front + ds;
    for (size_t i = 0; i < stopLines_.size(); ++i) {
        const TrafficStopLine& l = stopLines_[i];
        if (l.lane != v.lane || !(front < l.at && l.at <= newFront)) continue;
        if (SignalFor(l) == SignalState::Red) ++counters_.redLightsRun;
        if (v.committedLine == static_cast<int>(i)) v.committedLine = -1;
    }
    v.s += ds;
    v.speed = speed;
    const float sideways = std::min(kSteerRatio * ds, 2.5f * dt);
    v.lateral += std::clamp(target - v.lateral, -sideways, sideways);
    v.indicator =
        std::abs(target - v.lateral) > 0.2f ? ((target - v.lateral) * Direction(v.lane) < 0 ? -1 : 1) : 0;
    return ds;
}

void TrafficModel::TurnIntoArm(TrafficVehicle& v) {
    // At the corner: round it into the arm, and away down it.
    const TrafficSideRoad& arm = sideRoads_[static_cast<size_t>(v.turnOff)];
    v.sideRoad = v.turnOff;
    v.sideState = 2;
    ++counters_.turnedOff;
    v.sideAt = arm.at - static_cast<float>(arm.side) * 1.75f;
    v.lateral = LaneCentre(v.lane);
    v.speed = std::min(v.speed, kTurnSpeed);
    v.turnOff = -1;
    v.passing = false;
    v.standstill = 0;
}

void TrafficModel::EndPass(TrafficVehicle& v, int self) const {
    // Back into its own lane once that is free beside and a little ahead.
    const float home = LaneCentre(v.lane);
    const float d = RoadDistance(v.lane, v.s), dir = Direction(v.lane);
    const float a = d - dir * (v.length / 2 + 2.f), b = d + dir * (v.length / 2 + 8.f);
    if (LaneClear(v, std::min(a, b), std::max(a, b), home - v.width / 2 - kBandMargin,
                  home + v.width / 2 + kBandMargin, self))
        v.passing = false;
}

void TrafficModel::TimeStandstill(TrafficVehicle& v, const Leader& leader, float dt) const {
    // The watchdog's clock runs for anyone standing without a red light (or its queue) ahead.
    // In a queue, at a light or pulling away from one (the start wave takes a while to reach
    // the back), the wait is the light's, not a jam: excused whatever its own speed.
    const bool standing = v.speed < kStanding;
    v.excused = leader.stopLine >= 0;
    if (leader.body >= 0 && leader.gap < 15.f) {
        const Body& b = bodies_[static_cast<size_t>(leader.body)];
        if (b.vehicle >= 0) {
            const TrafficVehicle& ahead = vehicles_[static_cast<size_t>(b.vehicle)];
            if (ahead.excused || ahead.speed >= kPullingAway) v.excused = true;
        } else if (WaitsAtALight(v.lane, b)) {
            v.excused = true;  // behind the bus waiting at a red: the light's queue
        }
    }
    v.standstill = standing && !v.excused ? v.standstill + dt : 0.f;
}

void TrafficModel::Drive(TrafficVehicle& v, int self, float dt) {
    if (v.hazard > 0) {
        StandWithHazards(v, dt);
        return;
    }
    float target;
    Leader leader = LeaderInBand(v, self, target);
    bool passableLeader = leader.body >= 0 && bodies_[static_cast<size_t>(leader.body)].passable;
    const float front = Front(v);
    if (StopsForSignal(v, front, leader)) passableLeader = false;  // the line, not the obstacle, is ahead
    if (!v.passing && passableLeader && leader.gap < 25.f && TryStartPass(v, leader)) {
        return;  // pulls out from the next step, watching the other lane
    }
    float turnGap;
    const float acc = PlanAcceleration(v, leader, passableLeader, turnGap);
    const float ds = StepForward(v, leader, acc, front, target, dt);
    if (v.turnOff >= 0) {
        v.indicator = 1;
        if (turnGap <= ds) {
            TurnIntoArm(v);
            return;
        }
    }
    if (v.passing && v.s - v.length / 2 > v.passUntil) EndPass(v, self);
    TimeStandstill(v, leader, dt);
}

bool TrafficModel::TryPlace(TrafficVehicle& v, const Visibility* visible) {
    std::uniform_real_distribution<float> along(30.f, std::max(31.f, settings_.roadLength - 60.f));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int lane = static_cast<int>(rng_() % 2);
        const float s = along(rng_);
        const float d = RoadDistance(lane, s), lat = LaneCentre(lane);
        if (visible && *visible && (*visible)(d, lat)) continue;
        bool clear = true;
        for (const Body& b : bodies_) {
            if (b.right <= lat - v.width || b.left >= lat + v.width) continue;
            const float keep = b.vehicle < 0 ? kObstacleClear : kRespawnClear;
            if (b.to > d - keep && b.from < d + keep) {
                clear = false;
                break;
            }
        }
        for (const TrafficObstacle& o : keepClear_)
            if (o.to > d - kObstacleClear && o.from < d + kObstacleClear) clear = false;
        for (const TrafficStopLine& l : stopLines_)
            if (l.lane == lane && l.at > s - 10.f && l.at < s + 40.f) clear = false;
        if (!clear) continue;
        ResetAs(v, v.kind);
        v.lane = lane;
        v.s = s;
        v.lateral = lat;
        v.speed = 0.6f * v.idm.desiredSpeed;
        v.active = true;
        // It takes up room at once, so two put back in one step never land on each other.
        bodies_.push_back({d - v.length / 2, d + v.length / 2, lat - v.width / 2, lat + v.width / 2,
                           Direction(lane) * v.speed, -1, false});
        return true;
    }
    return false;
}

void TrafficModel::Respawn(TrafficVehicle& v, const Visibility& visible) {
    v.active = false;
    // A third come back down a side road, when the road has one out of sight.
    if (rng_() % 3 == 0 && TryPlaceOnSideRoad(v, visible)) return;
    TryPlace(v, &visible);
}

void TrafficModel::SetWanted(int count) {
    wanted_ = std::clamp(count, 0, static_cast<int>(vehicles_.size()));
}

void TrafficModel::Populate(int count, const std::vector<TrafficObstacle>& keepClear, int capacity) {
    keepClear_ = keepClear;
    BuildBodies(keepClear);
    const TrafficKind mix[] = {TrafficKind::Car, TrafficKind::Car, TrafficKind::Van, TrafficKind::Car,
                               TrafficKind::Bus, TrafficKind::Car, TrafficKind::Van, TrafficKind::Truck,
                               TrafficKind::Car, TrafficKind::Car};
    std::uniform_real_distribution<float> manners(0.9f, 1.1f);
    const int perLane = std::max(1, (count + 1) / 2);
    const float spacing = (settings_.roadLength - 60.f) / static_cast<float>(perLane);
    const int first = static_cast<int>(vehicles_.size());
    for (int i = 0; i < std::max(count, capacity); ++i) {
        TrafficVehicle v;
        v.id = static_cast<int>(vehicles_.size());
        v.kind = mix[vehicles_.size() % std::size(mix)];
        v.idm = SpecOf(v.kind).idm;
        v.idm.desiredSpeed *= manners(rng_);
        v.length = SpecOf(v.kind).length;
        v.width = SpecOf(v.kind).width;
        // Evenly along both lanes, lanes staggered; a slot near an obstacle is moved elsewhere.
        v.lane = i % 2;
        v.s = 30.f + spacing * (static_cast<float>(i / 2) + (v.lane ? 0.5f : 0.f));
        v.lateral = LaneCentre(v.lane);
        v.speed = 0.8f * v.idm.desiredSpeed;
        if (i >= count) {  // in reserve until more are wanted
            v.active = false;
            vehicles_.push_back(v);
            continue;
        }
        const float d = RoadDistance(v.lane, v.s);
        bool clear = v.s < settings_.roadLength - 30.f;
        for (const TrafficObstacle& o : keepClear)
            if (o.to > d - kObstacleClear && o.from < d + kObstacleClear) clear = false;
        if (clear) {
            bodies_.push_back({d - v.length / 2, d + v.length / 2, v.lateral - v.width / 2,
                               v.lateral + v.width / 2, Direction(v.lane) * v.speed, -1, false});
        } else {
            v.active = false;
            TryPlace(v, nullptr);
        }
        vehicles_.push_back(v);
    }
    wanted_ = first + count;
    counters_.peakVehicles = std::max(counters_.peakVehicles, activeVehicles());
}

void TrafficModel::CountKnocks(const std::vector<TrafficObstacle>& obstacles) {
    for (TrafficVehicle& v : vehicles_) {
        float from, to, left, right;
        if (!OnMainRoad(v, &from, &to, &left, &right)) continue;
        bool touching = false;
        for (const TrafficObstacle& o : obstacles) {
            if (!o.countsKnocks) continue;
            if (o.to > from && o.from < to && o.right > left && o.left < right) touching = true;
        }
        if (touching && !v.touching) {
            ++counters_.busCollisions;
            v.hazard = settings_.hazardSeconds;
            v.speed = 0;
            v.indicator = 2;
        }
        v.touching = touching;
    }
}

void TrafficModel::Step(float dt, const std::vector<TrafficObstacle>& obstacles, const Visibility& visible) {
    if (dt <= 0) return;
    time_ += dt;
    keepClear_.clear();
    BuildBodies(obstacles);
    for (size_t i = 0; i < vehicles_.size(); ++i) {
        TrafficVehicle& v = vehicles_[i];
        if (!v.active) continue;
        if (v.sideRoad >= 0)
            DriveSideRoad(v, static_cast<int>(i), dt);
        else
            Drive(v, static_cast<int>(i), dt);
    }
    CountKnocks(obstacles);
    BuildBodies(obstacles);
    for (size_t i = 0; i < vehicles_.size(); ++i) {
        TrafficVehicle& v = vehicles_[i];
        const bool wanted = static_cast<int>(i) < wanted_;
        if (!v.active) {
            if (wanted) TryPlace(v, &visible);
            continue;
        }
        if (!wanted) {
            // Fewer asked for: it goes when nobody sees it go.
            const auto [at, lateral] =
                v.sideRoad >= 0 ? SideRoadPlace(v) : std::pair{RoadDistance(v.lane, v.s), v.lateral};
            if (!visible(at, lateral)) v.active = false;
            continue;
        }
        counters_.longestStandstillSeconds = std::max(counters_.longestStandstillSeconds, v.standstill);
        if (v.sideRoad < 0 && v.s > settings_.roadLength - kEndMargin) {
            Respawn(v, visible);  // drove off the end of the road: comes back elsewhere
            continue;
        }
        if (AtArmEnd(v)) {
            const auto [at, lateral] = SideRoadPlace(v);
            if (!visible(at, lateral)) {
                Respawn(v, visible);  // gone down a side road: comes back elsewhere
                continue;
            }
        }
        // Stuck: taken away as soon as the camera looks elsewhere, and at the limit regardless.
        const bool nearLimit = v.standstill > settings_.stuckSeconds - 5.f;
        const auto [seenAt, seenLateral] =
            v.sideRoad >= 0 ? SideRoadPlace(v) : std::pair{RoadDistance(v.lane, v.s), v.lateral};
        if ((nearLimit && !visible(seenAt, seenLateral)) || v.standstill >= settings_.stuckSeconds) {
            ++counters_.respawnedStuck;
            Respawn(v, visible);
        }
    }
    counters_.peakVehicles = std::max(counters_.peakVehicles, activeVehicles());
}

std::optional<TrafficModel::Ahead> TrafficModel::NearestAhead(float front, float left, float right) const {
    std::optional<Ahead> best;
    for (const TrafficVehicle& v : vehicles_) {
        float from, to, l, r;
        if (!OnMainRoad(v, &from, &to, &l, &r) || r <= left || l >= right) continue;
        if (to <= front || from < front - 2.f) continue;
        const float gap = from - front;
        if (!best || gap < best->gap) best = Ahead{gap, v.sideRoad >= 0 ? 0.f : Direction(v.lane) * v.speed};
    }
    return best;
}

std::vector<Approacher> TrafficModel::ApproachingFromBehind(float rear, float left, float right) const {
    std::vector<Approacher> out;
    for (const TrafficVehicle& v : vehicles_) {
        float from, to, l, r;
        if (!OnMainRoad(v, &from, &to, &l, &r) || r <= left || l >= right) continue;
        if (to > rear + 2.f) continue;
        out.push_back({rear - to, v.sideRoad >= 0 ? 0.f : Direction(v.lane) * v.speed, to - from});
    }
    return out;
}

}  // namespace game
