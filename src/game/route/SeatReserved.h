// The seat a passenger holds, as an index into the bus's seat table.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SeatReserved : public engine::Component {
public:
    int seatNumber = 0;
};

}  // namespace game
