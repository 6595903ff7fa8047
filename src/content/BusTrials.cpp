/*
 * Measures each bus by simulation and turns the results into garage scores. MeasureBus runs three
 * trials in turn, and each builds its own TrialGround, so no speed or position carries over from
 * one to the next. A trial sets the driver's input, then advances the runtime in fixed steps and
 * reads the bus back. ReferenceOf needs the figures of the whole catalogue before Score can rate a
 * single bus against it.
 */
#include "content/BusTrials.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/VehicleController.h"

namespace content {

namespace {
constexpr float kStep = 0.02f;

// A runtime with physics, a flat road and the bus at rest on it with its engine running.
struct TrialGround {
    engine::Runtime runtime;
    vehicle::VehicleController* bus = nullptr;

    TrialGround(const BusEntry& entry, const vehicle::UpgradeLevels& levels) {
        runtime.AddSystem<engine::PhysicsWorld>();
        const float h = 3000.f;
        engine::GameObject::Create("Ground")->AddComponent<engine::MeshCollider>()->SetMesh(
            {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
        engine::GameObject* object = nullptr;
        {
            // The batch must close before the engine starts and frames run; the upgrades go on
            // inside it, before the first step.
            engine::Runtime::BuildScope batch;
            object = BuildBus(entry, true);
            object->transform().SetPosition({0, 0.1f, -2500.f});
            bus = object->GetComponent<vehicle::VehicleController>();
            bus->ApplyUpgrades(levels);
        }
        bus->StartEngine();
        // Lets the bus drop the 0.1 m onto the road and settle before a trial reads it.
        Seconds(2.5f);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kStep);
    }
    // Adding 0.5 rounds to the nearest step, so a quotient just under 100 for two seconds still
    // gives 100 steps.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    // Full throttle until `kmh`; false when it is not reached within `limit` seconds.
    bool SpeedUpTo(float kmh, float limit) {
        // The throttle stays down on return, so the caller must set its own input next.
        bus->SetInput({1, 0, 0, 0});
        for (float t = 0; t < limit; t += kStep) {
            if (bus->speedKmh() >= kmh) return true;
            Steps(1);
        }
        return false;
    }
};

float TopSpeed(const BusEntry& entry, const vehicle::UpgradeLevels& levels) {
    TrialGround g(entry, levels);
    g.bus->SetInput({1, 0, 0, 0});
    // Settled when two seconds add less than 0.05 km/h.
    float last = -1;
    for (int i = 0; i < 60; ++i) {
        g.Seconds(2);
        const float v = g.bus->speedKmh();
        // The 10 km/h floor keeps a slow pull-away from passing as settled; the loop gives up
        // after 120 seconds.
        if (v - last < 0.05f && v > 10) break;
        last = v;
    }
    return g.bus->speedKmh();
}

// The steering winds on slowly at 55 km/h while the throttle holds the speed: the most
// sideways acceleration (speed x yaw rate over half a second) the bus holds at that speed.
float LateralGrip(const BusEntry& entry, const vehicle::UpgradeLevels& levels) {
    constexpr float kTarget = 55;
    constexpr size_t kWindow = 25;
    TrialGround g(entry, levels);
    if (!g.SpeedUpTo(kTarget, 60)) return 0;
    auto* body = g.bus->GetComponent<engine::RigidBody>();
    std::deque<std::pair<float, float>> window;
    float speedSum = 0, yawSum = 0, best = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = g.bus->speedKmh();
        // Gives 0.4 throttle at 55 km/h, full at 53.5 and none from 56 up.
        const float throttle = std::clamp((kTarget - v) * 0.4f + 0.4f, 0.f, 1.f);
        // Steering reaches full lock after 750 steps (15 s) and holds it for the last 250.
        g.bus->SetInput(
            {throttle, v > kTarget + 3 ? 0.3f : 0.f, std::min(1.f, static_cast<float>(i) / 750.f), 0});
        g.Steps(1);
        window.push_back({g.bus->speedKmh() / 3.6f, std::abs(body->angularVelocity().y)});
        speedSum += window.back().first;
        yawSum += window.back().second;
        if (window.size() > kWindow) {
            speedSum -= window.front().first;
            yawSum -= window.front().second;
            window.pop_front();
            const float speed = speedSum / kWindow, yaw = yawSum / kWindow;
            // Averages below 53 km/h are ignored, so a bus that has scrubbed off its speed can't
            // set the figure.
            if (speed * 3.6f >= kTarget - 2) best = std::max(best, speed * yaw);
        }
    }
    return best;
}

float StopDistance(const BusEntry& entry, const vehicle::UpgradeLevels& levels) {
    TrialGround g(entry, levels);
    // A bus that never reaches 60 km/h gets a huge distance, which scores about 0 and can't become
    // the catalogue's shortest.
    if (!g.SpeedUpTo(60, 60)) return 1e6f;
    const engine::Vector3 from = g.bus->transform().position();
    g.bus->SetInput({0, 1, 0, 0});
    for (int i = 0; i < 3000 && g.bus->speedKmh() > 0.1f; ++i) g.Steps(1);
    return glm::length(g.bus->transform().position() - from);
}

float Tidy(float v) {
    return std::round(v * 10.f) / 10.f;
}
}  // namespace

BusFigures MeasureBus(const BusEntry& bus, const vehicle::UpgradeLevels& levels) {
    BusFigures f;
    f.topSpeedKmh = TopSpeed(bus, levels);
    f.lateralGrip = LateralGrip(bus, levels);
    f.stopDistance = StopDistance(bus, levels);
    return f;
}

ScoreReference ReferenceOf(const std::vector<BusFigures>& base) {
    ScoreReference r{0, 1e9f};
    for (const BusFigures& f : base) {
        r.lateralGrip = std::max(r.lateralGrip, f.lateralGrip);
        r.stopDistance = std::min(r.stopDistance, f.stopDistance);
    }
    // Grip scales both: the corner's limit and what the brakes can put on the road.
    const float full = vehicle::EffectOf({0, 10, 0}).grip;
    // With a grip factor of 1.25, a best of 6 m/s^2 becomes 7.5 and 30 m becomes 24, so that bus
    // scores 80 on both before upgrades. The floors keep Score from dividing by zero.
    r.lateralGrip = std::max(r.lateralGrip * full, 1e-3f);
    r.stopDistance = std::max(r.stopDistance / full, 1e-3f);
    return r;
}

BusScore Score(const BusFigures& f, const ScoreReference& r) {
    BusScore s;
    s.Speed = Tidy(f.topSpeedKmh);
    s.Handling = Tidy(std::clamp(100.f * f.lateralGrip / r.lateralGrip, 0.f, 100.f));
    s.Break =
        Tidy(f.stopDistance > 0 ? std::clamp(100.f * r.stopDistance / f.stopDistance, 0.f, 100.f) : 0.f);
    return s;
}

}  // namespace content
