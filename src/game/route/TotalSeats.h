// An entry of the bus's seat table.
#pragma once

#include "game/route/SeatWP.h"

namespace game {

struct TotalSeats {
    SeatWP seatwp;
};

}  // namespace game
