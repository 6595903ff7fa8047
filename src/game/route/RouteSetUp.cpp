/*
 * Reads the menu's choices from the store into one record and reports values out of range. Indexes
 * and the traffic density are replaced by usable values, while weather and time of day stay as
 * stored and are interpreted by the record's own methods.
 */
#include "game/route/RouteSetUp.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/PrefManager.h"

namespace game {

namespace {
int Checked(int stored, int count, int fallback, const char* key, const char* fallbackText) {
    // With 5 routes, 0 to 4 pass; a stored 5 or -1 is logged and becomes the fallback. A `count`
    // of 0 accepts nothing, so the fallback is returned even though the table has no such entry.
    if (stored >= 0 && stored < count) return stored;
    engine::Log::Error(std::string("stored ") + key + " " + std::to_string(stored) + " is not " +
                       fallbackText);
    return fallback;
}
}  // namespace

RouteSetUp ReadRouteSetUp(int routes, int buses) {
    RouteSetUp s;
    s.route = Checked(PrefManager::MapId(), routes, 0, "MapId", "a route; playing route 0");
    s.bus = Checked(PrefManager::PlayerSelectedCar(), buses, 0, "PlayerSelectedCar", "a bus; driving bus 0");
    s.steeringOption =
        Checked(PrefManager::SettingCarControll(), kSteeringOptionCount, kDefaultSteeringOption,
                "SettingCarControll", "a steering option; steering with the buttons");
    const int density = PrefManager::TrafficDensity();
    // A stored 45 becomes 30 and -3 becomes 0; the comparison below logs only when the clamp
    // changed something.
    s.trafficDensity = std::clamp(density, 0, RouteSetUp::kMaxTrafficDensity);
    if (s.trafficDensity != density)
        engine::Log::Error("stored TrafficDensity " + std::to_string(density) + " is not 0 to " +
                           std::to_string(RouteSetUp::kMaxTrafficDensity) + "; driving with " +
                           std::to_string(s.trafficDensity) + " vehicles");
    s.weather = PrefManager::WeatherCycle();
    s.dayCycle = PrefManager::DayCycle();
    if (!s.rain() && !s.clear())
        engine::Log::Error("stored WeatherCycle " + std::to_string(s.weather) +
                           " is not a weather; leaving it as it is");
    // look() differs from the stored value only outside 0 to 2: a stored 7 draws as 0 and is
    // logged, yet `dayCycle` stays 7.
    if (s.look() != s.dayCycle)
        engine::Log::Error("stored DayCycle " + std::to_string(s.dayCycle) +
                           " is not a time of day; drawing day");
    return s;
}

}  // namespace game
