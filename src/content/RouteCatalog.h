// The nine routes as authored in assets/routes.json: label, pay, clock start, the road's
// control points and the stands along it. Loading checks every value, since the file is
// edited by hand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content {

struct StandData {
    float distance = 0;  // along the road, metres
    int passengers = 0;  // spawn points (0 only at the final stand)
    bool final = false;
};

// A crossroads on the route with fixed-cycle lights: the main road's green first, then the
// side road's; side roads leave to the left, the right or both.
struct JunctionData {
    float distance = 0;                                   // along the road, metres
    float green = 18, amber = 4, allRed = 2, offset = 0;  // seconds
    bool left = true, right = true;
};

// A side road without lights: its traffic gives way at the lines across its mouth.
struct SideRoadData {
    float distance = 0;  // along the road, metres
    bool right = true;   // on the right of the main road, else the left
};

struct RouteData {
    std::string levelNo;
    std::string from, to;
    int LevelCash = 0;
    int LevelTime = 0;
    float roadWidth = 9;
    std::vector<engine::Vector3> controlPoints;
    std::vector<StandData> stands;
    std::vector<JunctionData> junctions;  // in driving order
    std::vector<SideRoadData> sideRoads;  // in driving order
    float savePointEvery = 500;
};

struct RouteCatalog {
    std::vector<RouteData> routes;
    // Reads and checks the catalogue; on failure returns nothing and says why in `error`.
    static std::optional<RouteCatalog> Load(const std::string& path, std::string* error);
    static std::optional<RouteCatalog> Parse(const std::string& json, std::string* error);
};

}  // namespace content
