/*
 * Turns stored upgrade levels into factors and applies them to a copy of a bus's tuning. Levels
 * are cleaned before use, which bounds the factors.
 */
#include "vehicle/VehicleUpgrades.h"

#include <algorithm>
#include <cmath>

#include "vehicle/VehicleController.h"

namespace vehicle {

namespace {
// NaN must go first, as clamp would let it through. 3.9 counts as 3, 14 as 10.
float Level(float stored) {
    if (!std::isfinite(stored)) return 0;
    return std::clamp(std::trunc(stored), 0.f, 10.f);
}
}  // namespace

UpgradeEffect EffectOf(const UpgradeLevels& levels) {
    const float engine = Level(levels.engine), tyre = Level(levels.tyre),
                suspension = Level(levels.suspension);
    UpgradeEffect e;
    e.torque = 1 + kTorquePerLevel * engine;
    e.topSpeed = 1 + kTopSpeedPerLevel * engine;
    e.grip = 1 + kGripPerLevel * tyre;
    e.springs = 1 + kSpringsPerLevel * suspension;
    e.dampers = 1 + kDampersPerLevel * suspension;
    e.lowering = kLoweringPerLevel * suspension;
    return e;
}

VehicleTuning Upgraded(const VehicleTuning& authored, const UpgradeLevels& levels) {
    const UpgradeEffect e = EffectOf(levels);
    VehicleTuning t = authored;
    t.maxEngineTorque *= e.torque;
    t.maxSpeedKmh *= e.topSpeed;
    t.gripPeak *= e.grip;
    t.gripSlide *= e.grip;
    t.suspensionStiffness *= e.springs;
    t.suspensionDampingRelax *= e.dampers;
    t.suspensionDampingCompress *= e.dampers;
    t.rideLowering += e.lowering;
    return t;
}

}  // namespace vehicle
