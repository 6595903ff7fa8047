/*
 * Turns one gravity reading into a steering value, keeping no state.
 */
#include "vehicle/TiltSteering.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

float TiltSteering::Steer(const engine::Vector3& gravity, float sensitivity) {
    const float x = gravity.x;
    if (!std::isfinite(x) || !std::isfinite(sensitivity) || std::abs(x) <= kNeutralZone) return 0;
    // Measured from the zone's edge, so steering starts without a jump: 0.25 at sensitivity 2
    // gives 0.4.
    const float past = std::copysign(std::abs(x) - kNeutralZone, x);
    return std::clamp(past * sensitivity, -1.f, 1.f);
}

}  // namespace vehicle
