/*
 * Keeps the wheel's angle: drags add to it, ticks unwind it while nobody holds it.
 */
#include "vehicle/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace vehicle {

void SteeringWheelControl::TurnBy(float degrees) {
    // A NaN would pass through the clamp and stick in the angle.
    if (!std::isfinite(degrees)) return;
    angle_ = std::clamp(angle_ + degrees, -maxAngle, maxAngle);
}

void SteeringWheelControl::Tick(float dt) {
    // At returnSpeed 2, full lock of 270 degrees unwinds in 0.75 s.
    if (!held_) angle_ = engine::MoveTowards(angle_, 0, std::max(0.f, returnSpeed) * 180.f * dt);
}

void SteeringWheelControl::Update() {
    Tick(engine::Time::deltaTime());
}

void SteeringWheelControl::OnDisable() {
    held_ = false;
    angle_ = 0;
}

}  // namespace vehicle
