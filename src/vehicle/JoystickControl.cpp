/*
 * Turns a finger drag into steering and pedal values: MoveKnob stores the knob within a unit
 * circle, and value() applies the dead zone on reading.
 */
#include "vehicle/JoystickControl.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

void JoystickControl::Let() {
    held_ = false;
    knob_ = {0, 0};
}

void JoystickControl::MoveKnob(const engine::Vector2& offset) {
    if (!held_ || !std::isfinite(offset.x) || !std::isfinite(offset.y) || radius <= 0) return;
    engine::Vector2 v{offset.x / radius, -offset.y / radius};
    const float len = glm::length(v);
    if (len > 1) v /= len;
    knob_ = v;
}

engine::Vector2 JoystickControl::value() const {
    auto shape = [this](float a) {
        const float m = std::abs(a);
        if (m <= deadZone) return 0.f;
        // Rescales what is left so output starts from 0: with a dead zone of 0.1, 0.55 becomes
        // 0.5.
        return std::copysign((m - deadZone) / (1 - deadZone), a);
    };
    return {shape(knob_.x), shape(knob_.y)};
}

}  // namespace vehicle
