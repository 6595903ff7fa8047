/*
 * Turns the two held flags into a steering value that slides toward its target each frame and
 * snaps to neutral when disabled.
 */
#include "vehicle/SteeringButtons.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "vehicle/VehicleSettings.h"

namespace vehicle {

void SteeringButtons::Tick(float dt) {
    const VehicleSettings& s = VehicleSettings::Instance();
    const float target = (right_ ? 1.f : 0.f) - (left_ ? 1.f : 0.f);
    // Both buttons held cancel to a target of 0, so gravity applies then too.
    const float rate = target == 0 ? s.UIButtonGravity : s.UIButtonSensitivity;
    value_ = engine::MoveTowards(value_, target, rate * dt);
}

void SteeringButtons::Update() {
    Tick(engine::Time::deltaTime());
}

void SteeringButtons::OnDisable() {
    left_ = right_ = false;
    value_ = 0;
}

}  // namespace vehicle
