// What the bus must follow on the road ahead: the nearest vehicle in its lane, or a red light's
// stop line as a leader standing still, whichever comes first. Shared by the autopilot and the
// steering assist, so both keep behind traffic the same way.
#pragma once

#include <optional>

#include "game/route/AutopilotDriver.h"

namespace game {

// None on an empty road (no traffic manager, no vehicles, no lights ahead). `speed` in m/s.
std::optional<AutopilotDriver::Leader> LeaderAhead(float speed);

}  // namespace game
