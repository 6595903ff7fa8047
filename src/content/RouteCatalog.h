// The nine routes as authored in assets/routes.json: label, pay, clock start, the road's
// control points and the stands along it. Loading checks every value, since the file is
// edited by hand.
#pragma once

#include <cstddef>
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

// A stretch of the road built up: a town at either end, a village between them. A route
// that names none has a short town at each end, as routes always had.
enum class PlaceKind { Town, Village };
struct PlaceData {
    PlaceKind kind = PlaceKind::Town;
    float from = 0, to = 0;  // along the road, metres
};

// A zebra crossing painted across both lanes.
struct CrossingData {
    float distance = 0;  // along the road, metres
};

struct RouteData {
    std::string levelNo;
    std::string from, to;
    int LevelCash = 0;
    int LevelTime = 0;
    float roadWidth = 9;
    float speedLimit = 50;  // km/h, the road's limit that the speed hold keeps to
    std::vector<engine::Vector3> controlPoints;
    std::vector<StandData> stands;
    std::vector<JunctionData> junctions;  // in driving order
    std::vector<SideRoadData> sideRoads;  // in driving order
    std::vector<PlaceData> places;        // in driving order; empty: a short town at each end
    std::vector<CrossingData> crossings;  // in driving order
    float savePointEvery = 500;
};

// The route-selection map: each town's place as fractions of the map area, and how far along
// a route (from its origin town) its pin sits.
struct MapTown {
    std::string name;
    engine::Vector2 at;
};
struct MapData {
    float pinAt = 0.42f;
    std::vector<float> pinsAt;  // a route's own place for its pin, by route index; others use pinAt
    std::vector<MapTown> towns;  // in the order of their names
};

struct RouteCatalog {
    std::vector<RouteData> routes;
    MapData map;
    // Reads and checks the catalogue; on failure returns nothing and says why in `error`.
    static std::optional<RouteCatalog> Load(const std::string& path, std::string* error);
    static std::optional<RouteCatalog> Parse(const std::string& json, std::string* error);
    // The file is a flat list of routes: deeper nesting is damage.
    static constexpr int kMaxDepth = 8;
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
};

}  // namespace content
