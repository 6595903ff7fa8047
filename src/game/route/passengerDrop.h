// The alighting walker: brings a passenger out of the bus's door, along the bus's alighting
// path and one of the stand's walk-away paths, then removes it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;

class passengerDrop : public engine::Component {
public:
    float Speed = 1.5f;
    std::vector<engine::Transform*> WayPoints;        // the bus's alighting path
    std::vector<engine::Transform*> SecondWayPoints;  // a walk-away path of the stand
    int CurWaypoint = 0;
    int curWayPoint2 = 0;
    engine::Vector3 Target{0, 0, 0}, MoveDirection{0, 0, 0}, Velocity{0, 0, 0};
    bool isActive = true;
    engine::Ref<GameManager> gameManager;  // the route controller it serves, given when built

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Its enter line names whatever the walker meets, the ground included.
    bool HearsStaticTriggerPairs() const override { return true; }
    // Ends the walk: the passenger is removed.
    void Sit();

private:
    // One step toward points[index]; true while that path still has points to reach.
    bool Step(const std::vector<engine::Transform*>& points, int& index, float arrival, bool alwaysFace);
};

}  // namespace game
