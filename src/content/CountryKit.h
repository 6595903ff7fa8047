// The country between the towns: trees of several kinds, fields behind fences, meadows and
// low hills on the skyline. Every kind of tree and fence is one shared mesh (a sub-mesh per
// material), so the renderer draws a whole route's trees in a handful of instanced batches.
#pragma once

#include <utility>
#include <vector>

#include "content/RoadPath.h"
#include "content/RoadsideKit.h"
#include "content/RouteBuilder.h"

namespace content {

enum class TreeKind { Oak, Pine, Poplar, Birch, Bush };
constexpr int kTreeKinds = 5;

const char* TreeName(TreeKind kind);

// Stretches of road (from, to) that towns and villages take; the country keeps to the rest, trees only
// far behind the buildings there.
using Stretches = std::vector<std::pair<float, float>>;

// Nothing of it stands in `gaps` (the mouths of side roads and junctions) near the road.
std::vector<ShadowCaster> BuildCountry(Transform* root, const RoadPath& road, float roadWidth,
                                       const Stretches& towns, unsigned seed, const TimeOfDay& tod,
                                       const RoadGaps& gaps = {});

}  // namespace content
