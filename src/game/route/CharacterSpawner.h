// A bus stand: creates its waiting passengers when it becomes active, shows the next leg's
// track when it is switched off, and opens the bus door once the bus is parked in its zone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ParkZone;
class GameManager;

class CharacterSpawner : public engine::Component {
public:
    bool isFinalBusStands = false;
    ParkZone* parkZone = nullptr;
    std::vector<std::string> CharacterPreFebs;                     // passenger template names
    std::vector<engine::Transform*> SpawnPosition;                 // one waiting passenger at each
    std::vector<engine::Transform*> WalkWp_1, WalkWP_2, WalkWP_3;  // walk-away paths
    std::vector<engine::GameObject*> mapTrack;                     // shown when the stand is switched off
    engine::Ref<GameManager> gameManager;  // the route controller it serves, given when built

    void OnEnable() override;
    void OnDisable() override;
    // The parking check runs after every frame update.
    void LateUpdate() override;
    // Opens the bus door when the bus is parked at rest in this stand's zone and the door has
    // not been opened here yet; true when it opened.
    bool OpenDoorIfParked();

    bool busParked() const { return isBusParked; }

private:
    bool isBusParked = false;
};

}  // namespace game
