/*
 * Computes car-following acceleration as a free-road term minus the squared ratio of wanted to
 * real gap; EquilibriumGap solves the same formula for zero acceleration at equal speeds.
 */
#include "game/traffic/Idm.h"

#include <algorithm>
#include <cmath>

namespace game::Idm {

float Acceleration(const IdmParams& p, float speed, float gap, float leaderSpeed) {
    const float v = std::max(speed, 0.f);
    const float v0 = std::max(p.desiredSpeed, 0.1f);
    const float ratio = v / v0;
    const float free = p.maxAccel * (1.f - ratio * ratio * ratio * ratio);
    if (!std::isfinite(gap)) return free;
    const float approach = v - leaderSpeed;
    // At 10 m/s behind a leader at 10 m/s the defaults want 2.5 + 15 = 17.5 m. A leader pulling
    // away never brings this below minGap.
    const float wanted =
        p.minGap +
        std::max(0.f, v * p.timeGap + v * approach / (2.f * std::sqrt(p.maxAccel * p.comfortDecel)));
    const float s = std::max(gap, 0.1f);
    const float interaction = wanted / s;
    const float a = free - p.maxAccel * interaction * interaction;
    return std::max(a, -4.f * p.comfortDecel);
}

float EquilibriumGap(const IdmParams& p, float speed) {
    const float v0 = std::max(p.desiredSpeed, 0.1f);
    const float r = speed / v0;
    const float denom = 1.f - r * r * r * r;
    // At or above the desired speed no finite gap gives zero acceleration.
    if (denom <= 0) return Idm::kFreeRoad;
    return (p.minGap + speed * p.timeGap) / std::sqrt(denom);
}

}  // namespace game::Idm
