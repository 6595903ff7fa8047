// The autopilot's driving decisions, free of the scene: given the bus's pose and speed, the
// lane to follow and where to stop next, it chooses throttle, brake and steering the way a
// careful driver would: follow the lane by looking ahead, keep a cruising speed, slow down
// early and stop with the bus's centre on the stop point.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct DriveCommand {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    float steer = 0;     // -1 (left) .. 1 (right)
};

class AutopilotDriver {
public:
    struct Settings {
        float cruiseSpeed = 11.f;    // m/s (about 40 km/h)
        float approachDecel = 1.2f;  // m/s^2 planned when slowing for a stop
        float wheelBase = 6.f;       // m, front to rear axle
        float maxSteerAngle = 35.f;  // degrees at full steering input
        float minLookAhead = 7.f;    // m
        float lookAheadTime = 0.9f;  // s of travel added to the look-ahead
    };

    AutopilotDriver() : AutopilotDriver(Settings{}) {}
    explicit AutopilotDriver(Settings settings) : settings_(settings) {}

    // The bus's front-to-rear axle distance, which the steering's geometry depends on.
    void SetWheelBase(float metres) { settings_.wheelBase = metres; }
    // The lane's centre line in driving order.
    void SetLine(std::vector<engine::Vector3> line);
    // Where the bus's centre should come to rest next; none to drive on at cruising speed.
    void SetStop(std::optional<engine::Vector3> stop) { stop_ = stop; }

    // What is ahead in the bus's lane: the gap from its front bumper and how fast it moves
    // the same way (a red light's stop line is a leader standing still). None: a clear road.
    struct Leader {
        float gap = 0;
        float speed = 0;
    };
    void SetLeader(std::optional<Leader> leader) { leader_ = leader; }

    // forward: the bus's heading on the ground; speed in m/s along it (negative in reverse).
    DriveCommand Decide(const engine::Vector3& position, const engine::Vector3& forward, float speed);

    // Distance along the line of a point (nearest piece), and the line's length.
    float DistanceAlong(const engine::Vector3& p) const;
    // The same, searching first near the piece found last time (the bus moves a little per step).
    float TrackAlong(const engine::Vector3& p);
    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    // The fastest the bus may go now and still stop where it should (the stop or the line's
    // end), m/s, as the last Decide found it; cruising speed is not part of it.
    float stopSpeedLimit() const { return stopSpeedLimit_; }
    // The speed the last Decide aimed for, m/s: the stop's curve, the cruising speed and the
    // traffic ahead together.
    float paceLimit() const { return paceLimit_; }
    engine::Vector3 PointAlong(float distance) const;

private:
    Settings settings_;
    std::vector<engine::Vector3> line_;
    std::vector<float> cumulative_;
    std::optional<engine::Vector3> stop_;
    std::optional<Leader> leader_;
    size_t hint_ = 0;                              // the line piece the bus was nearest to last time
    std::optional<float> stopAlong_;               // where the stop lies along the line
    std::optional<engine::Vector3> stopAlongFor_;  // for this stop
    float speedIntegral_ = 0;
    float stopSpeedLimit_ = 1e9f;
    float paceLimit_ = 1e9f;
};

}  // namespace game
