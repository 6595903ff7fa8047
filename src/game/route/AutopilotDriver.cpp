/*
 * Converts a pose and a speed into pedals and steering by working in distance along a polyline.
 * SetLine builds the running lengths that the projections and PointAlong rely on, so it has to
 * come before a useful Decide; with fewer than two points Decide just brakes. Each Decide projects
 * the bus, steers at a point further on, then takes the lowest of several speed limits and tracks
 * it with a proportional-integral rule. The nearest piece, the stop's distance and the integral
 * carry over between calls.
 */
#include "game/route/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

#include "game/traffic/Idm.h"

namespace game {

using engine::Vector3;

void AutopilotDriver::SetLine(std::vector<Vector3> line) {
    line_ = std::move(line);
    // Entry i is the length from the start to point i: pieces of 3 m and 4 m give 0, 3, 7.
    cumulative_.assign(line_.size(), 0.f);
    for (size_t i = 1; i < line_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(line_[i] - line_[i - 1]);
    hint_ = 0;
}

namespace {
// Nearest point to p on pieces [from, to) of a line: distance from p, and the piece.
struct Nearest {
    float distance = 1e30f;
    size_t piece = 0;
    float t = 0;
};
// Heights are flattened, so a slope or a raised pivot does not affect which piece is nearest. A
// zero-length piece gets t = 0 instead of a division by zero.
Nearest NearestPiece(const std::vector<Vector3>& line, const Vector3& p, size_t from, size_t to) {
    Nearest best;
    for (size_t i = from; i < to && i + 1 < line.size(); ++i) {
        Vector3 a = line[i], b = line[i + 1], q = p;
        a.y = b.y = q.y = 0;
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
        const float d = glm::length(q - (a + ab * t));
        if (d < best.distance) best = {d, i, t};
    }
    return best;
}
}  // namespace

// Searching from 10 pieces back to 40 ahead is cheap and keeps the bus on its own stretch where
// the route passes near itself. The test on hint_ stops the unsigned subtraction from wrapping.
float AutopilotDriver::TrackAlong(const Vector3& p) {
    if (line_.size() < 2) return 0;
    const size_t from = hint_ > 10 ? hint_ - 10 : 0;
    Nearest n = NearestPiece(line_, p, from, hint_ + 40);
    if (n.distance > 15.f) n = NearestPiece(line_, p, 0, line_.size());  // lost (a tow): search it all
    hint_ = n.piece;
    return cumulative_[n.piece] + (cumulative_[n.piece + 1] - cumulative_[n.piece]) * n.t;
}

float AutopilotDriver::DistanceAlong(const Vector3& p) const {
    if (line_.size() < 2) return 0;
    const Nearest n = NearestPiece(line_, p, 0, line_.size());
    return cumulative_[n.piece] + (cumulative_[n.piece + 1] - cumulative_[n.piece]) * n.t;
}

// Distances beyond either end clamp to the end points, so a look-ahead past the line aims at its
// last point.
Vector3 AutopilotDriver::PointAlong(float distance) const {
    if (line_.empty()) return {};
    if (distance <= 0) return line_.front();
    for (size_t i = 0; i + 1 < line_.size(); ++i) {
        if (distance <= cumulative_[i + 1]) {
            const float span = cumulative_[i + 1] - cumulative_[i];
            const float t = span > 0 ? (distance - cumulative_[i]) / span : 0.f;
            return line_[i] + (line_[i + 1] - line_[i]) * t;
        }
    }
    return line_.back();
}

DriveCommand AutopilotDriver::Decide(const Vector3& position, const Vector3& forward, float speed) {
    DriveCommand cmd;
    if (line_.size() < 2) {
        cmd.brake = 1;
        stopSpeedLimit_ = 0;
        paceLimit_ = 0;
        return cmd;
    }
    const float along = TrackAlong(position);

    // Steering: aim at a point ahead on the lane (pure pursuit).
    const float lookAhead = settings_.minLookAhead + std::max(speed, 0.f) * settings_.lookAheadTime;
    // At 10 m/s the default look-ahead is 7 + 10 * 0.9 = 16 m.
    const Vector3 aim = PointAlong(along + lookAhead);
    Vector3 toAim = aim - position;
    toAim.y = 0;
    Vector3 fwd = forward;
    fwd.y = 0;
    if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);
    // Facing +z this is +x, so a target to the right gives positive steering.
    const Vector3 right{fwd.z, 0, -fwd.x};
    const float ld = std::max(glm::length(toAim), 0.1f);
    const float sinAlpha = glm::dot(toAim, right) / ld;
    const float wheelAngle = std::atan(2.f * settings_.wheelBase * sinAlpha / ld);
    cmd.steer = std::clamp(glm::degrees(wheelAngle) / settings_.maxSteerAngle, -1.f, 1.f);

    // Speed: cruise, or the speed from which the planned deceleration stops at the stop point.
    float target = 1e9f;
    float toStop = 1e9f;
    if (stop_) {
        // DistanceAlong searches the whole line, so its result is kept until the stop point
        // changes.
        if (!stopAlong_ || *stopAlongFor_ != *stop_) {
            stopAlong_ = DistanceAlong(*stop_);
            stopAlongFor_ = stop_;
        }
        toStop = *stopAlong_ - along;
        // From v² = 2ad: with 15 m to go at 1.2 m/s², the limit is 6 m/s.
        const float braking = std::sqrt(2.f * settings_.approachDecel * std::max(toStop, 0.f));
        target = std::min(target, std::max(braking, toStop > 0.4f ? 1.0f : 0.f));
    }
    // Near the end of the line with no stop: come to rest before running out of road.
    const float toEnd = length() - along;
    target = std::min(target, std::sqrt(2.f * settings_.approachDecel * std::max(toEnd - 10.f, 0.f)));
    // Stored before the cruising speed and the leader are applied, so it reflects only the stop
    // and the line's end.
    stopSpeedLimit_ = stop_ && toStop <= 0.4f ? 0.f : target;
    target = std::min(target, settings_.cruiseSpeed);

    // Behind traffic: the car-following model says how fast it may go; a few metres behind
    // one that stands it stops outright.
    if (leader_) {
        const IdmParams follow{settings_.cruiseSpeed, 1.6f, 4.f, 1.0f, 1.5f};
        const float a = Idm::Acceleration(follow, std::max(speed, 0.f), leader_->gap, leader_->speed);
        // Only braking matters here, as cruising speed already caps the target. At 10 m/s, a = -2
        // gives a target of 8.4 m/s.
        if (a < 0) target = std::min(target, std::max(0.f, speed + a * 0.8f));
        if (leader_->gap < 5.f && leader_->speed < 0.5f) target = 0;
    }
    paceLimit_ = stop_ && toStop <= 0.4f ? 0.f : target;

    // Also covers an overshoot, where toStop is negative. Clearing the integral keeps the
    // approach's accumulated error out of the next departure.
    if (stop_ && toStop <= 0.4f) {
        cmd.throttle = 0;
        cmd.brake = 1;
        speedIntegral_ = 0;
        return cmd;
    }
    const float error = target - speed;
    // Each call counts as 0.02 s. The clamp limits the integral's share of u to 0.2 either way.
    speedIntegral_ = std::clamp(speedIntegral_ + error * 0.02f, -2.f, 2.f);
    const float u = 0.35f * error + 0.1f * speedIntegral_;
    if (u >= 0) {
        cmd.throttle = std::clamp(u, 0.f, 1.f);
    } else {
        cmd.brake = std::clamp(-u * 0.8f, 0.f, 1.f);
    }
    // Proportional braking fades as the bus slows, so a near-zero target gets the full brake to
    // hold it still.
    if (target < 0.05f) {
        cmd.throttle = 0;
        cmd.brake = 1;
    }
    return cmd;
}

}  // namespace game
