// Boarding state shared by the bus stand, the bus and every passenger. Lives for the whole
// process, across scene loads; the route controller resets it when a route starts.
#pragma once

namespace game {

struct GlobalConstant {
    static inline bool sitInBus = false;           // waiting passengers may walk into the bus
    static inline int totalPassengerOnStand = 0;   // passengers created at the current stand
    static inline int totalPassengerSitInBus = 0;  // of those, how many have sat down
    static void Reset() {
        sitInBus = false;
        totalPassengerOnStand = 0;
        totalPassengerSitInBus = 0;
    }
};

}  // namespace game
