/*
 * Adds up frame time into one phase that drives both the bob and the turn.
 */
#include "game/route/ZoneArrow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void ZoneArrow::Update() {
    phase_ += engine::Time::deltaTime();
    // Offsetting from the stored base rather than the current position keeps the bob from
    // drifting.
    transform().SetLocalPosition(base_ + engine::Vector3{0, 0.4f * std::sin(phase_ * 2.5f), 0});
    transform().SetLocalEulerAngles({0, std::fmod(phase_ * 90.f, 360.f), 0});
}

}  // namespace game
