// The route-selection panel's card of each route: its towns as the route catalogue names them
// and the distance the card quotes for the journey.
#pragma once

#include <vector>

#include "content/RouteCatalog.h"
#include "game/frontend/Levels.h"

namespace content {

// One card per catalogue route, in route order.
std::vector<game::Levels::Route> RouteCards(const std::vector<RouteData>& routes);

}  // namespace content
