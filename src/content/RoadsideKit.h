// What stands along the road itself: street lamps (lit after dark, each throwing a pool of
// light on the road), pavements with kerbs through the towns, and the placing of anything
// beside the road. Every lamp is one renderer of one shared mesh, so the lamps of a whole
// route are drawn as a couple of instanced batches.
#pragma once

#include <vector>

#include "content/RoadPath.h"
#include "content/RouteBuilder.h"
#include "content/SceneKit.h"

namespace content {

// Something tall enough to lay a long shadow on the ground in a low sun.
struct ShadowCaster {
    Vector3 foot;
    float height = 0;
    float width = 0;
};

// A stretch of one side of the road that nothing is built on: a side road's or junction's
// mouth, a stand's shelter.
struct RoadGap {
    float from = 0, to = 0;  // along the road
    int side = 0;            // 1 the right, -1 the left, 0 both
};
using RoadGaps = std::vector<RoadGap>;
// Whether [from, to] on `side` (+1 right, -1 left) overlaps a gap.
bool InGap(const RoadGaps& gaps, float from, float to, float side);

// The mouths of the route's junctions and side roads, on the sides they leave.
RoadGaps RoadMouths(const RouteData& route);

// Puts `t` at `distance` along the road, `right` metres to its right, `up` above the
// ground, turned `yaw` degrees from the road's heading.
void PlaceBeside(Transform& t, const RoadPath& road, float distance, float right, float yaw = 0, float up = 0);

// Lamps along the whole road, every `spacing` metres on the left, their arms over the road.
// After dark their heads glow and a pool of warm light lies under each.
std::vector<ShadowCaster> BuildStreetLamps(Transform* root, const RoadPath& road, float roadWidth,
                                           const TimeOfDay& tod, float spacing = 60.f);

// Pavements with kerbs on both sides of the road between two distances, broken where a road
// leaves on that side; darker with a sheen when wet.
void BuildPavements(Transform* root, const RoadPath& road, float roadWidth, float from, float to, bool wet = false,
                    const RoadGaps& roadMouths = {});

// The pavement's width and its kerb's height.
constexpr float kPavementWidth = 3.f;
constexpr float kKerbHeight = 0.12f;

}  // namespace content
