// The stored upgrade levels of a bus, and the garage's figures for a bus with them: what the
// driving package does with the levels, applied to the catalogue's measured stats.
#pragma once

#include "game/garage/VehicleManager.h"
#include "vehicle/VehicleUpgrades.h"

namespace game {

// Engine, tyre grip and suspension levels stored for vehicle index `vid`.
vehicle::UpgradeLevels StoredUpgradeLevels(int vid);

struct CarStats {
    float Speed = 0, Handling = 0, Break = 0;
};
// The catalogue's figures of `car` with `levels` on top: engine levels raise the top speed,
// tyre levels the grip in corners and under braking (held to 100 %).
CarStats UpgradedStats(const CarManagers& car, const vehicle::UpgradeLevels& levels);

}  // namespace game
