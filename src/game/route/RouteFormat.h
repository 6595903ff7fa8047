// How route figures are written on the HUD and the result panel.
#pragma once

#include <string>

namespace game {

// "{0:00}:{1:00}" of the route clock: whole minutes and seconds, two digits at least each.
std::string FormatRouteTime(float seconds);
// The distance label: the length / 100, rounded, three digits at least, then " KM".
std::string FormatDistance(float remaining);

}  // namespace game
