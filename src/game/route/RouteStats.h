// Figures of the route driven in this process, kept past the gameplay scene so the run
// report can give them after the menu has loaded.
#pragma once

namespace game {

struct RouteStats {
    bool routeCompleted = false;
    int mapId = -1;
    bool raining = false;  // the route was set up in rain
    int vehicle = -1;
    int standsServed = 0;
    int passengersBoarded = 0;
    int passengersAlighted = 0;
    int routeCash = 0;
    bool menuLoadBegun = false;  // the leaving sequence asked for another scene

    static RouteStats& Current() {
        static RouteStats stats;
        return stats;
    }
};

}  // namespace game
