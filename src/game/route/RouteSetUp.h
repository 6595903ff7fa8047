// The values the menu hands over to route play (route, bus, weather, time of day, steering
// option, traffic density), read from the store once when the gameplay scene is built and
// checked there. The scene, route, bus, traffic and HUD builders and the route controller are
// given this record; none of them reads those keys again.
#pragma once

#include "game/settings/SteeringOption.h"

namespace game {

struct RouteSetUp {
    int route = 0;     // index into the route table
    int bus = 0;       // vehicle index: the bus template to spawn
    int weather = 0;   // as stored: 0 clear, 1 rain; another value leaves the weather alone
    int dayCycle = 0;  // as stored: 0 day, 1 evening, 2 night; another value looks like day
    int steeringOption = kDefaultSteeringOption;
    int trafficDensity = 0;  // vehicles on the road, 0 to kMaxTrafficDensity

    static constexpr int kMaxTrafficDensity = 30;

    // The weather's and the time of day's rules, written here alone: route play, the scenery,
    // the bus and the settings screen are handed these answers and never compare the stored
    // codes themselves.
    bool rain() const { return weather == 1; }
    bool clear() const { return weather == 0; }
    // Evening or night: no real-time shadows (a low sun's or none), lamps and headlights lit.
    bool dark() const { return Dark(dayCycle); }
    // Clear weather in daylight, the only light real-time shadows are drawn in.
    bool clearDaylight() const { return clear() && !dark(); }
    // The time of day to draw: 0, 1 or 2.
    int look() const { return dayCycle >= 0 && dayCycle <= 2 ? dayCycle : 0; }
    bool night() const { return dayCycle == 2; }

    static constexpr bool Dark(int dayCycle) { return dayCycle == 1 || dayCycle == 2; }
};

// Reads the record from the store. A route or bus index outside its table (of `routes` and
// `buses` entries) is entry 0, a steering option outside its table the default, a traffic
// density outside 0 to 30 the nearer end, each with one error line; weather and time-of-day values nobody
// chose are reported and kept.
RouteSetUp ReadRouteSetUp(int routes, int buses);

}  // namespace game
