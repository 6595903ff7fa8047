// Sits on a route's level root: where the bus starts and the route's bus stands in order.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class LevelManager : public engine::Component {
public:
    engine::Transform* SpawnPoint = nullptr;
    std::vector<engine::GameObject*> busStands;  // only the first is active when the level starts
};

}  // namespace game
