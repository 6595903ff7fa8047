#include "vehicle/TiltSteering.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
constexpr float kDegrees = 57.29578f;
}

float TiltSteering::Shape(float sideways, float sensitivity) {
    if (!std::isfinite(sideways) || !std::isfinite(sensitivity) || std::abs(sideways) <= kNeutralZone) return 0;
    const float past = std::copysign(std::abs(sideways) - kNeutralZone, sideways);
    return std::clamp(past * sensitivity, -1.f, 1.f);
}

float TiltSteering::Steer(const engine::Vector3& gravity, float sensitivity) {
    return Shape(gravity.x, sensitivity);
}

bool TiltSteering::LeanDegrees(const engine::Vector3& g, float& degrees) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return false;
    const float across = std::sqrt(g.y * g.y + g.z * g.z);
    // Far less than one g is no reading of gravity (no sensor, or the device in free fall).
    if (std::sqrt(g.x * g.x + across * across) < 0.2f) return false;
    degrees = std::atan2(g.x, across) * kDegrees;
    return true;
}

bool TiltSteering::Calibrate(const engine::Vector3& gravity) {
    float lean = 0;
    if (!LeanDegrees(gravity, lean)) return false;
    neutral_ = lean;
    return true;
}

float TiltSteering::LeanFromNeutral(const engine::Vector3& gravity) const {
    float lean = 0;
    return LeanDegrees(gravity, lean) ? lean - neutral_ : 0.f;
}

float TiltSteering::SteerFromNeutral(const engine::Vector3& gravity, float sensitivity) const {
    // The sideways pull the lean past the neutral would give a device held level.
    return Shape(std::sin(LeanFromNeutral(gravity) / kDegrees), sensitivity);
}

}  // namespace vehicle
