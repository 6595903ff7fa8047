// Lays a route's signalised junctions: the side roads leaving the main road, stop lines across
// both lanes, and real signal heads on poles (red, amber and green lamps, lit as the junction's
// fixed cycle turns; lamps glow after dark). And the side roads without lights, with their
// give-way lines.
#pragma once

#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "game/traffic/RoadLine.h"

namespace content {

// Metres before a junction's centre where each lane's stop line lies.
constexpr float kStopLineBefore = 9.f;
// A side road's width, and how far it runs out from the main road.
constexpr float kSideRoadWidth = 7.f;
constexpr float kSideRoadLength = 45.f;

// Builds junction `index` of the route under `root`; `signal` is its index in the traffic model.
void BuildJunction(engine::Transform* root, const game::RoadLine& road, const RouteData& route,
                   const JunctionData& junction, int signal, const TimeOfDay& tod);

// A side road without lights at its distance, with the double dashed give-way line across the
// lane that comes out and a give-way sign.
void BuildSideRoad(engine::Transform* root, const game::RoadLine& road, const RouteData& route,
                   const SideRoadData& sideRoad, const TimeOfDay& tod);

}  // namespace content
