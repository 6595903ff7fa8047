// The boarding walker of a waiting passenger: once boarding is allowed and the bus is within
// its trigger, it walks the bus's boarding path, takes the first free seat and rides hidden.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;

class passengerMoveAndSite : public engine::Component {
public:
    bool isFeMale = false;                      // true: the bus's first boarding path
    std::vector<engine::Transform*> WayPoints;  // taken from the bus when it comes near
    float Speed = 1.5f;
    int CurWaypoint = 0;
    engine::Vector3 Target{0, 0, 0}, MoveDirection{0, 0, 0}, Velocity{0, 0, 0};
    bool isActive = true;
    engine::Ref<GameManager> gameManager;  // the route controller it serves, given when built

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    // A walk cut short (boarding closed, or the bus gone) leaves the passenger standing.
    void OnTriggerExit(engine::Collider& other) override;
    // Seats the passenger on the bus object whose collider it touched.
    void Sit(engine::GameObject& Bus);

private:
    void Halt();
};

}  // namespace game
