#include "game/traffic/GapAcceptance.h"

#include <limits>

namespace game::GapAcceptance {

float TimeToArrive(const Approacher& a, float clearance) {
    // Past the point by more than its own length: it no longer matters.
    if (a.distance < -a.length - clearance) return std::numeric_limits<float>::infinity();
    if (a.distance <= clearance) return 0.f;
    if (a.speed <= 0.1f) return std::numeric_limits<float>::infinity();
    return (a.distance - clearance) / a.speed;
}

bool Accept(const std::vector<Approacher>& stream, float criticalGap, float clearance) {
    for (const Approacher& a : stream)
        if (TimeToArrive(a, clearance) < criticalGap) return false;
    return true;
}

}  // namespace game::GapAcceptance
