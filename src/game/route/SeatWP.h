// One seat of the bus: its point (position and rotation) and whether it is taken.
#pragma once

#include <vector>

#include "engine/core/Transform.h"

namespace game {

struct SeatWP {
    std::vector<engine::Transform*> WP;  // the first point is the seat
    bool isreserved = false;
};

}  // namespace game
