// On every bus: the door and wiper animators, the boarding and alighting paths, the seat
// table, the passengers on board and the alighting sequence.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/route/TotalSeats.h"

namespace engine {
class Animator;
}

namespace game {

class GameManager;

class BusWayPoint : public engine::Component {
public:
    static inline engine::Ref<BusWayPoint> Instance;

    engine::Animator* GateAnimator = nullptr;                     // bool "OpenDoors"
    engine::Animator* WipeAnimator = nullptr;                     // bool "wipe"
    std::vector<engine::Transform*> wayPointDoor_1;               // boarding path, passengers with isFeMale
    std::vector<engine::Transform*> wayPointDoor_2;               // boarding path, the others
    std::vector<engine::Transform*> DropWayPointDoor_1;           // alighting path
    std::vector<TotalSeats> totalSeat;                            // at least 12
    std::vector<engine::Ref<engine::GameObject>> totalPassenger;  // on board, in boarding order
    engine::GameObject* rightCamera = nullptr;
    engine::GameObject* Passenger = nullptr;  // switched on at every drive-off
    engine::Ref<GameManager> gameManager;     // the route controller it serves, given when built

    void OnEnable() override;
    // Starts unloading, or allows boarding at once when nobody is on board. At the final
    // stand everybody alights and the route completes.
    void ParkBus(bool finalStand);
    // Leaves the stand: ends boarding (the stand cycle moves on to the next stand).
    void DriveBus();
    // The alighting sequence.
    engine::Sequence DropPassenger(bool finalStand);
};

}  // namespace game
