// Gap acceptance: whether a gap in a stream of vehicles is long enough to go, judged the
// way drivers do, by the time the next vehicle needs to reach the conflict point.
#pragma once

#include <vector>

namespace game {

struct Approacher {
    float distance = 0;   // m from the conflict point, along its own way (negative: gone past)
    float speed = 0;      // m/s towards it
    float length = 4.5f;  // m, so one that is alongside still blocks
};

namespace GapAcceptance {
// Seconds until the vehicle arrives at the conflict point (infinite for one standing well
// clear, 0 for one already on it).
float TimeToArrive(const Approacher& a, float clearance = 3.f);
// True when every approacher leaves at least `criticalGap` seconds and none is closer than
// `clearance` metres.
bool Accept(const std::vector<Approacher>& stream, float criticalGap, float clearance = 3.f);
}  // namespace GapAcceptance

}  // namespace game
