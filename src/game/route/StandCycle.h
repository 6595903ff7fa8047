// The bus-stand cycle of one route: which stand is active, the door at a stand, the drive-off
// and the completion at the final stand. Built by the route controller once the bus and the
// route are in place; the controller's stand operations forward here.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/route/RouteServices.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BusWayPoint;
class CharacterSpawner;
class ControlsVisibility;
class UIManager;

class StandCycle {
public:
    struct Parts {
        UIManager* ui = nullptr;                  // door button, driving camera
        ControlsVisibility* controls = nullptr;   // the driving controls, hidden during a stop
        std::vector<engine::GameObject*> stands;  // the played route's, in driving order
        engine::Ref<engine::GameObject> bus;      // the spawned bus with its BusWayPoint
        int routeCash = 0;                        // what completing the route pays
        bool raining = false;
        RouteServices services;
        std::function<void(int cash)> complete;  // the level's completion
    };
    // The controller's fields the cycle keeps up to date.
    struct Fields {
        int& busStopNo;
        bool& isLevelStarted;
    };

    // `host` runs the drive-off sequence.
    StandCycle(Parts parts, Fields fields, engine::Component& host);

    CharacterSpawner* ActiveStand() const;
    bool IsFinalBusStand() const;
    void ActivateNextStop();
    void OpenBusGate();
    void OpenGateBtn();
    void CloseBusGate();
    engine::Sequence DriveBus();
    std::vector<engine::Transform*> getWP(int index) const;
    void CompleteRoute();
    int RouteCash() const { return parts_.routeCash; }

private:
    BusWayPoint* Way() const;
    void SetControlsVisible(bool visible);

    Parts parts_;
    Fields fields_;
    engine::Component& host_;
    bool driveOffPending_ = false;
};

}  // namespace game
