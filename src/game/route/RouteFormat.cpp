/*
 * Builds padded label text; figures wider than the padding print in full.
 */
#include "game/route/RouteFormat.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string FormatRouteTime(float seconds) {
    if (!(seconds > 0)) seconds = 0;  // also catches NaN
    // Both parts round down: 125.9 gives 2 and 5, hence 02:05.
    const int minutes = static_cast<int>(std::floor(seconds / 60.f));
    const int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

std::string FormatDistance(float remaining) {
    char buf[32];
    // Halves round away from zero: 1250 gives 12.5, hence 013 KM.
    std::snprintf(buf, sizeof buf, "%03ld KM", std::lround(remaining / 100.f));
    return buf;
}

}  // namespace game
