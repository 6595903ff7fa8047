// What the garage's three upgrade tracks do to a bus: each of the ten levels of a track adds a
// small step, so a fully upgraded bus is clearly better without being a different machine.
// Engine: more torque and a higher governed top speed. Tyres: more grip (which also shortens
// braking, as the brakes work against the tyres' grip). Suspension: stiffer springs and
// dampers, and the body sits a little lower.
#pragma once

namespace vehicle {

struct VehicleTuning;

struct UpgradeLevels {
    float engine = 0, tyre = 0, suspension = 0;  // whole levels 0..10
};

// The multipliers (and the lowering) that a set of levels gives. Levels are taken as whole
// numbers and held to 0..10, so a damaged or hand-edited store cannot make an absurd bus.
struct UpgradeEffect {
    float torque = 1, topSpeed = 1, grip = 1, springs = 1, dampers = 1;
    float lowering = 0;  // metres the body sits lower
};
UpgradeEffect EffectOf(const UpgradeLevels& levels);

// Per level.
constexpr float kTorquePerLevel = 0.025f;    // +25 % at level 10
constexpr float kTopSpeedPerLevel = 0.012f;  // +12 %
constexpr float kGripPerLevel = 0.015f;      // +15 %
constexpr float kSpringsPerLevel = 0.03f;    // +30 %
constexpr float kDampersPerLevel = 0.025f;   // +25 %
// 5 cm shorter springs at level 10; the stiffer springs sag about 2 cm less, so the body ends
// some 3 cm lower.
constexpr float kLoweringPerLevel = 0.005f;

// The authored tuning with the levels' effect on top.
VehicleTuning Upgraded(const VehicleTuning& authored, const UpgradeLevels& levels);

}  // namespace vehicle
