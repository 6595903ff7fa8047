// The moving parts of a bus that route play drives, rigged the same for the game's buses and
// for test buses: the door, which slides out and back on "OpenDoors", and the wipers, which
// sweep while "wipe" is set and play their sound at each sweep.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// The door's animator: closed at `closed` (local), opened by stepping `out` then sliding by
// `slide`, and closed again along the same way.
engine::Animator* RigBusDoor(engine::GameObject& door, const engine::Vector3& closed,
                             const engine::Vector3& out, const engine::Vector3& slide);
// The wipers' animator on `wipers`, swinging each of `arms` about its local z axis.
engine::Animator* RigBusWipers(engine::GameObject& wipers, const std::vector<engine::GameObject*>& arms);

}  // namespace game
