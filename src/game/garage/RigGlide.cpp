/*
 * Eases the object's local position along a smoothstep curve; once `elapsed_` reaches `seconds`,
 * Update returns early and no longer writes the position until the next GlideTo.
 */
#include "game/garage/RigGlide.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void RigGlide::GlideTo(const engine::Vector3& goal) {
    from_ = transform().localPosition();
    goal_ = goal;
    elapsed_ = 0;
}

void RigGlide::Update() {
    if (!moving()) return;
    elapsed_ += engine::Time::deltaTime();
    const float t = seconds > 0 ? std::min(1.f, elapsed_ / seconds) : 1.f;
    const float eased = t * t * (3 - 2 * t);
    transform().SetLocalPosition(from_ + (goal_ - from_) * eased);
}

}  // namespace game
