// One route of the route table: its label, pay, clock start, level content and path.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

struct BusLevel {
    std::string levelNo;                          // the route's label (text, despite the name)
    int LevelCash = 0;                            // paid for completing the route
    int LevelTime = 0;                            // the route clock's start, seconds
    engine::GameObject* parkingLevels = nullptr;  // root of the route's level content (has a LevelManager)
    std::vector<engine::Transform*> waypoints;    // the route's path, for the distance display
};

}  // namespace game
