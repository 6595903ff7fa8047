#include "vehicle/SteeringButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "vehicle/VehicleSettings.h"

namespace vehicle {

void SteeringButtons::Tick(float dt) {
    const VehicleSettings& s = VehicleSettings::Instance();
    const float target = (right_ ? 1.f : 0.f) - (left_ ? 1.f : 0.f);
    if (target != 0) {
        value_ = engine::MoveTowards(value_, target, s.UIButtonSensitivity * dt);
        return;
    }
    // Released: at the full gravity rate while far from centre, then easing off in step with
    // what is left of the lock, and at a last slow rate onto centre. Worked out exactly, so the
    // wheel comes straight in the same time at any frame rate.
    const float g = s.UIButtonGravity;
    float t = std::max(0.f, dt);
    float a = std::abs(value_);
    if (!(g > 0) || !std::isfinite(a)) return;
    const float sign = value_ < 0 ? -1.f : 1.f;
    if (a > kEaseBand) {
        const float used = std::min(t, (a - kEaseBand) / g);
        a -= g * used;
        t -= used;
    }
    const float slowest = kEaseBand * kEaseFloor;
    if (t > 0 && a > slowest) {
        // d|v|/dt = -g |v| / band: |v| falls by e every band / g seconds.
        const float used = std::min(t, std::log(a / slowest) * kEaseBand / g);
        a = std::max(slowest, a * std::exp(-g * used / kEaseBand));
        t -= used;
    }
    if (t > 0) a = std::max(0.f, a - g * kEaseFloor * t);
    value_ = sign * a;
}

void SteeringButtons::Update() {
    Tick(engine::Time::deltaTime());
}

void SteeringButtons::OnDisable() {
    left_ = right_ = false;
    value_ = 0;
}

}  // namespace vehicle
