/*
 * Moves the cloud to the main camera, then lowers each streak in local space by speed times frame
 * time.
 */
#include "game/route/RainFall.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace game {

void RainFall::LateUpdate() {
    if (engine::Camera* cam = engine::Camera::main()) transform().SetPosition(cam->transform().position());
    const float drop = fallSpeed * engine::Time::deltaTime();
    for (engine::Transform* s : streaks) {
        engine::Vector3 p = s->localPosition();
        p.y -= drop;
        // Adding one height keeps the overshoot: with height 18, -9.2 becomes 8.8, not 9.
        if (p.y < -height * 0.5f) p.y += height;  // wrap to the top
        s->SetLocalPosition(p);
    }
}

}  // namespace game
