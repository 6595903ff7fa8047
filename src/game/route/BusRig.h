// The moving parts of a bus that route play drives, rigged the same for the game's buses and
// for test buses: the door, which slides out and back on "OpenDoors", and the wipers, which
// sweep while "wipe" is set and play their sound at each sweep; and the headlights.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class Material;
}  // namespace engine

namespace game {

// One door (or one leaf of a door) of a bus and where it stands closed (local); a leaf that
// slides the other way has `slideSign` -1.
struct BusDoor {
    engine::GameObject* door = nullptr;
    engine::Vector3 closed{};
    float slideSign = 1;
};
// One animator on `holder` for all the bus's doors, opening together: each steps `out` from
// where it stands closed, then slides by `slide` (times its sign), and closes again along the
// same way.
engine::Animator* RigBusDoors(engine::GameObject& holder, const std::vector<BusDoor>& doors,
                              const engine::Vector3& out, const engine::Vector3& slide);
// The same for a bus with a single door, the animator on the door itself.
engine::Animator* RigBusDoor(engine::GameObject& door, const engine::Vector3& closed,
                             const engine::Vector3& out, const engine::Vector3& slide);
// The wipers' animator on `wipers`, swinging each of `arms` about its local z axis.
engine::Animator* RigBusWipers(engine::GameObject& wipers, const std::vector<engine::GameObject*>& arms);

class BusHeadlights;

// The headlights on `bus`: a spot light at each of `lamps` shining ahead and a little down
// onto the road, and the lamp faces shown `lit` or `dark`; all off until switched on.
BusHeadlights* RigBusHeadlights(engine::GameObject& bus, const std::vector<engine::GameObject*>& lamps,
                                std::shared_ptr<engine::Material> lit,
                                std::shared_ptr<engine::Material> dark);

}  // namespace game
