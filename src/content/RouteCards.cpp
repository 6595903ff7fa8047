#include "content/RouteCards.h"

#include <iterator>

namespace content {

namespace {
// The journey each route stands for, by route index, as the card quotes it: the map's scale,
// not the length of the road built (a few kilometres of it are driven). A route past the
// list quotes none.
const char* const kDistanceLabels[] = {"172 KM", "184 KM", "189 KM", "191 KM", "182 KM",
                                       "183 KM", "201 KM", "182 KM", "165 KM"};
}  // namespace

std::vector<game::Levels::Route> RouteCards(const std::vector<RouteData>& routes) {
    std::vector<game::Levels::Route> cards;
    for (size_t i = 0; i < routes.size(); ++i)
        cards.push_back({routes[i].from, routes[i].to, i < std::size(kDistanceLabels) ? kDistanceLabels[i] : ""});
    return cards;
}

}  // namespace content
