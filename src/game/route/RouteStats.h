// Figures of the route driven in this process, kept past the gameplay scene so the run
// report can give them after the menu has loaded.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
    // The first-drive guide: shown on this route, steps the player got through, skipped.
    bool guideShown = false;
    int guideSteps = 0;
    bool guideSkipped = false;
    // Passenger comfort: stars (1..5; 0 before any driving), the meter at the end, and each
    // reason with its count (every reason, zeros too).
    int comfortRating = 0;
    float comfortLevel = 1;
    std::string comfortText;
    std::vector<std::pair<std::string, int>> comfortReasons;
    // The road's traffic on this route (all zero on an empty road).
    struct Traffic {
        int density = 0;  // the vehicles the route carries (the settings may change it on the way)
        int peakVehicles = 0;
        int busCollisions = 0;
        float longestStandstillSeconds = 0;  // outside red lights and their queues
        int respawnedStuck = 0;
        int redLightsRunByTraffic = 0;
        int crossTraffic = 0;  // vehicles that crossed or turned in from a junction's arm
        int turnedOff = 0;     // vehicles that turned off down one
    } traffic;

    static RouteStats& Current() {
        static RouteStats stats;
        return stats;
    }
};

}  // namespace game
