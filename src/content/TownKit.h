// The towns at each end of a route and the villages between: rows of terraced houses with pitched roofs, shops with
// awnings and shop windows lit after dark, blocks of flats, a petrol station and a landmark
// (a church or a clock tower), with pavements and kerbs along the road. Each kind of building
// comes in a few shared meshes, one sub-mesh per material, so a town of any size is drawn in
// the same few instanced batches.
#pragma once

#include <vector>

#include "content/RoadPath.h"
#include "content/RoadsideKit.h"
#include "content/RouteBuilder.h"

namespace content {

enum class BuildingKind { Terrace, Shop, Flats, PetrolStation, Church, ClockTower };

struct TownPlan {
    float from = 0, to = 150;  // along the road
    int index = 0;             // 0 the origin town, 1 the destination: picks the landmark
    unsigned seed = 1;
    bool village = false;      // a few houses and a shop round a church, no flats or petrol station
    RoadGaps mouths;           // roads leaving: no pavement, no building
    RoadGaps keepClear;        // no building: the stands' shelters
};

// Builds a town's buildings and pavements under `root`; returns what casts long shadows.
std::vector<ShadowCaster> BuildTown(Transform* root, const RoadPath& road, float roadWidth, const TownPlan& plan,
                                    const TimeOfDay& tod);

// The name a building object carries, by kind ("House", "Shop", "Flats", ...).
const char* BuildingName(BuildingKind kind);

}  // namespace content
