/*
 * Turns the speed gap into a throttle: 20 against 19.6 gives 0.4.
 */
#include "vehicle/CruiseControl.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

float CruiseControl::Throttle(float targetSpeed, float currentSpeed) {
    const float d = targetSpeed - currentSpeed;
    // Otherwise max() would turn NaN into -1.
    if (std::isnan(d)) return 0;
    return std::min(1.f, std::max(-1.f, d));
}

}  // namespace vehicle
