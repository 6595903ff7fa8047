// What a ray cast through the physics world hit.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;  // valid until the end of the frame
};

}  // namespace engine
