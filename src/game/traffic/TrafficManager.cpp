#include "game/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/route/RouteStats.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

using engine::Vector3;

namespace {
constexpr float kAlwaysSeen = 45.f;       // m: this close the camera notices, whatever way it looks
constexpr float kFarthestSeen = 400.f;    // m: fog hides anything beyond
constexpr float kHalfViewDegrees = 65.f;  // half the view across, with room for a vehicle's length
constexpr float kBlinkPeriod = 0.7f;      // s
constexpr float kTurnRate = 220.f;        // degrees a second a vehicle's heading swings at most
}  // namespace

void TrafficManager::Awake() {
    Instance = this;
}

void TrafficManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void TrafficManager::Start() {
    if (!model) return;
    lastPosition_.assign(model->vehicles().size(), Vector3{0});
    lastSpeed_.assign(model->vehicles().size(), 0.f);
    lastYaw_.assign(model->vehicles().size(), 0.f);
    for (size_t i = 0; i < model->vehicles().size() && i < visuals.size(); ++i)
        Place(i, model->vehicles()[i], 0);
}

namespace {
constexpr float kFootprintMargin = 0.6f;  // m round the bus that traffic treats as the bus
}  // namespace

std::optional<TrafficObstacle> TrafficManager::BusFootprint() const {
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (!bus || road.empty()) return std::nullopt;
    const engine::Transform& t = bus->transform();
    Vector3 fwd = t.forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-4f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
    const Vector3 side{fwd.z, 0, -fwd.x};
    // The rectangle round its four corners, in road terms, with a margin: on a bend the road's
    // straightened picture of the bus and of the boxes around it differ by a little, and a
    // vehicle kept 30 cm from the picture could still touch the real bus.
    TrafficObstacle o{1e9f, -1e9f, 1e9f, -1e9f, 0, false, true};
    const float length = busLength + 2 * kFootprintMargin, width = busWidth + 2 * kFootprintMargin;
    for (float along : {-0.5f, 0.5f})
        for (float across : {-0.5f, 0.5f}) {
            const Vector3 corner = t.position() + fwd * (along * length) + side * (across * width);
            const RoadLine::Placement p = road.Project(corner, &busHint_);
            o.from = std::min(o.from, p.distance);
            o.to = std::max(o.to, p.distance);
            o.left = std::min(o.left, p.lateral);
            o.right = std::max(o.right, p.lateral);
        }
    const Vector3 tangent = road.TangentAt((o.from + o.to) / 2);
    o.speed = glm::dot(fwd, tangent) * bus->speedKmh() / 3.6f;
    o.indicatingOut = bus->indicators().state() == vehicle::IndicatorState::Left;
    return o;
}

std::optional<float> TrafficManager::StopLineAhead(float front, float speed, float range) const {
    if (!model) return std::nullopt;
    std::optional<float> nearest;
    for (const TrafficStopLine& line : model->stopLines()) {
        if (line.lane != 0 || line.at < front - 0.5f || line.at - front > range) continue;
        const float gap = line.at - front;
        const SignalState state = model->SignalFor(line);
        // Amber: stop if that takes no more than a firm 2.5 m/s^2, else go on through.
        const bool stop =
            state == SignalState::Red || (state == SignalState::Amber && gap > speed * speed / 5.f);
        if (stop && (!nearest || gap < *nearest)) nearest = gap;
    }
    return nearest;
}

void TrafficManager::SetDensity(int vehicles) {
    if (model) model->SetWanted(vehicles);
}

void TrafficManager::FixedUpdate() {
    if (!model) return;
    const float dt = engine::Time::fixedDeltaTime();
    std::vector<TrafficObstacle> obstacles;
    if (auto bus = BusFootprint()) obstacles.push_back(*bus);

    const engine::Camera* camera = engine::Camera::main();
    Vector3 eye{0}, look{0, 0, 1};
    if (camera) {
        eye = camera->transform().position();
        look = camera->transform().forward();
    }
    const float cosHalf = std::cos(glm::radians(kHalfViewDegrees));
    const TrafficModel::Visibility visible = [&](float distance, float lateral) {
        if (!camera) return false;
        const Vector3 to = road.PointAt(distance, lateral) + Vector3{0, 1, 0} - eye;
        const float d = glm::length(to);
        if (d < kAlwaysSeen) return true;
        if (d > kFarthestSeen) return false;
        return glm::dot(to / d, look) > cosHalf;
    };
    model->Step(dt, obstacles, visible);

    const auto& vehicles = model->vehicles();
    for (size_t i = 0; i < vehicles.size() && i < visuals.size(); ++i) {
        const float acceleration = (vehicles[i].speed - lastSpeed_[i]) / dt;
        lastSpeed_[i] = vehicles[i].speed;
        Place(i, vehicles[i], acceleration);
    }

    const TrafficCounters& c = model->counters();
    RouteStats::Traffic& stats = RouteStats::Current().traffic;
    stats.density = model->wanted();
    stats.peakVehicles = c.peakVehicles;
    stats.busCollisions = c.busCollisions;
    stats.longestStandstillSeconds = c.longestStandstillSeconds;
    stats.respawnedStuck = c.respawnedStuck;
    stats.redLightsRunByTraffic = c.redLightsRun;
    stats.crossTraffic = c.crossTraffic;
    stats.turnedOff = c.turnedOff;
}

void TrafficManager::Place(size_t i, const TrafficVehicle& v, float acceleration) {
    const TrafficVisual& look = visuals[i];
    if (!look.root) return;
    if (look.root->activeSelf() != v.active) look.root->SetActive(v.active);
    if (!v.active) return;
    const auto [distance, lateral] =
        v.sideRoad >= 0 ? model->SideRoadPlace(v) : std::pair{model->RoadDistance(v.lane, v.s), v.lateral};
    const Vector3 p = road.PointAt(distance, lateral);
    // Heading from the way it moved; a vehicle just put back faces along its lane.
    Vector3 heading = p - lastPosition_[i];
    heading.y = 0;
    const float moved = glm::length(heading);
    if (moved > 5.f || moved < 0.005f) {
        const Vector3 along = road.TangentAt(distance);
        heading = v.sideRoad >= 0 ? Vector3{along.z, 0, -along.x} * (lateral > 0 ? -1.f : 1.f)
                                  : along * TrafficModel::Direction(v.lane);
    }
    lastPosition_[i] = p;
    engine::Transform& t = look.root->transform();
    t.SetPosition(p);
    if (moved >= 0.005f) {
        // Round a corner it swings over a moment rather than snapping; one put back faces its way at once.
        const float target = glm::degrees(std::atan2(heading.x, heading.z));
        float yaw = target;
        if (moved <= 5.f && i < lastYaw_.size()) {
            const float turn = std::remainder(target - lastYaw_[i], 360.f);
            const float most = kTurnRate * engine::Time::fixedDeltaTime();
            yaw = lastYaw_[i] + std::clamp(turn, -most, most);
        }
        if (i < lastYaw_.size()) lastYaw_[i] = yaw;
        t.SetRotation(engine::Euler(0, yaw, 0));
    }

    const bool braking = acceleration < -0.6f || v.speed < 0.2f;
    for (engine::GameObject* lamp : look.brakeLamps)
        if (lamp->activeSelf() != braking) lamp->SetActive(braking);
    const bool blinkOn = std::fmod(static_cast<float>(model->time()), kBlinkPeriod) < kBlinkPeriod / 2;
    const bool left = blinkOn && (v.indicator == -1 || v.indicator == 2);
    const bool right = blinkOn && (v.indicator == 1 || v.indicator == 2);
    for (engine::GameObject* lamp : look.leftBlinkers)
        if (lamp->activeSelf() != left) lamp->SetActive(left);
    for (engine::GameObject* lamp : look.rightBlinkers)
        if (lamp->activeSelf() != right) lamp->SetActive(right);
}

}  // namespace game
