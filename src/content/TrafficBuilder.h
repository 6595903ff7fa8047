// Builds a route's traffic: the model of its road with as many vehicles as the stored
// density asks for, each a small low-poly vehicle of shared meshes and materials (cars, vans,
// trucks and other buses in the game's colours) with a kinematic body the player's bus can
// bump into, lamps lit after dark, brake lamps and blinkers.
#pragma once

#include <string>
#include <vector>

#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "game/traffic/TrafficManager.h"

namespace content {

// The densest traffic a route carries.
constexpr int kMaxVehicles = 30;

struct TrafficSetUp {
    int density = 0;                  // vehicles on the road, 0 for an empty road
    float busLength = 12.f;           // the player's bus
    std::vector<std::string> paints;  // "#RRGGBB" body colours of the game's buses
    unsigned seed = 1;
};

// The traffic under the route's root, with the route's junctions and their lights; null for
// an empty road (density 0) without junctions.
game::TrafficManager* BuildTraffic(engine::Transform* routeRoot, const RouteData& route, const TimeOfDay& tod,
                                   const TrafficSetUp& setUp);

}  // namespace content
