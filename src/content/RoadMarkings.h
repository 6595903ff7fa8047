// The paint on a route's road besides its centre and edge lines: arrows in each lane before a
// signalised junction, showing the ways out of it, and zebra crossings with a flashing globe
// on a striped pole at each end. Every arrow and every globe of a kind is one shared mesh.
#pragma once

#include <vector>

#include "content/RoadPath.h"
#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "content/SceneKit.h"

namespace content {

// Metres before a junction's stop line where each lane's arrows are painted.
constexpr float kArrowsBeforeLine[] = {8.f, 28.f};

// Arrows in both lanes before every junction: straight on, and a turn toward each side the
// junction has a road on (from that lane's driver's point of view).
void BuildLaneArrows(Transform* root, const RoadPath& road, const RouteData& route);

// The route's zebra crossings: stripes across the road, a give-way line before them in each
// lane and a globe on a pole on each pavement, glowing after dark.
void BuildCrossings(Transform* root, const RoadPath& road, const RouteData& route, const TimeOfDay& tod);

}  // namespace content
