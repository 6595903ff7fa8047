// The catalogue's honest stats: each bus is driven in a world of its own holding nothing but a
// flat road and physics, and its figures become the garage's Speed, Handling and Break.
//   - top speed: full throttle from rest until the speed stops rising, km/h;
//   - lateral grip: at 55 km/h the steering winds on until the tyres give; the most sideways
//     acceleration the bus holds (speed x yaw rate), m/s^2: the tightest circle at that speed;
//   - stopping distance: full brake from 60 km/h to rest, metres.
// Handling and Break are scored 0..100 against the best bus of the catalogue with its tyres
// fully upgraded, so every upgrade still shows on the garage's bars.
#pragma once

#include <vector>

#include "content/BusBuilder.h"
#include "vehicle/VehicleUpgrades.h"

namespace content {

struct BusFigures {
    float topSpeedKmh = 0;
    float lateralGrip = 0;   // m/s^2
    float stopDistance = 0;  // m
};

// Drives `bus` with `levels` through the three trials. Runs its own runtime: call it while no
// other runtime exists.
BusFigures MeasureBus(const BusEntry& bus, const vehicle::UpgradeLevels& levels = {});

struct BusScore {
    float Speed = 0, Handling = 0, Break = 0;
};
// What the best bus of `base` (the catalogue's figures at level 0) reaches with full tyres.
struct ScoreReference {
    float lateralGrip = 1, stopDistance = 1;
};
ScoreReference ReferenceOf(const std::vector<BusFigures>& base);
BusScore Score(const BusFigures& figures, const ScoreReference& reference);

}  // namespace content
