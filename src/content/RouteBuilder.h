// Builds one route's level content from its catalogue entry: terrain, the road, its towns and
// villages, the country between, lane arrows and zebra crossings, scenery, the bus stands with their parking zones, passengers' spawn points and
// walk-away paths, the guidance tracks and the save points. The level root is returned
// inactive, with its LevelManager; route play activates it.
#pragma once

#include <string>
#include <vector>

#include "content/RoadPath.h"
#include "content/RouteCatalog.h"
#include "engine/core/GameObject.h"
#include "game/route/RouteSetUp.h"

namespace content {

struct TimeOfDay {
    int dayCycle = 0;  // 0 day, 1 evening, 2 night
    bool wet = false;  // rain: a darker road with a sheen
    // A low sun's shadows, laid on the ground as dark patches (the route has no real-time
    // shadows after dark): where the shadow of a point one metre up falls, from its foot.
    // Zero: no such shadows.
    engine::Vector3 shadowPerMetre{0};
    bool lampsLit() const { return game::RouteSetUp::Dark(dayCycle); }
    bool longShadows() const { return shadowPerMetre.x != 0 || shadowPerMetre.z != 0; }
};

struct BuiltRoute {
    engine::GameObject* root = nullptr;
    std::vector<engine::Transform*> waypoints;  // distance display path: first to last stand
    std::vector<engine::Vector3> drivingLine;   // right-lane centre every few metres
};

// The route's towns and villages in driving order: as authored, or a short town at each end
// for a route that names none.
std::vector<PlaceData> PlacesOf(const RouteData& route, float roadLength);

// Lateral offset of the right lane's centre from the road's centre line.
float LaneOffset(const RouteData& route);
// Distance along the road where the bus starts.
constexpr float kSpawnDistance = 25.f;

BuiltRoute BuildRoute(const RouteData& route, int index, const std::vector<std::string>& passengerTemplates,
                      const TimeOfDay& tod);

}  // namespace content
