// What the settings screen reaches in the route being played beyond the driving package: the
// light the route was set up in, and the route's own helpers that the gameplay options switch.
// Route play implements it (`game/route/RouteSettingsLink`) and puts it in the registry, so the
// settings know none of route play's classes.
#pragma once

namespace vehicle {
enum class SpeedUnit;
}

namespace game {

class RoutePlayLink {
public:
    // The gameplay tab's assists, each on or off.
    struct Assists {
        bool steeringAssist = false;
        bool speedHold = false;
        bool zoneCue = false;
        bool cornerShapes = false;
        bool largeText = false;
    };

    virtual ~RoutePlayLink() = default;
    // Whether the route is played in clear daylight, the only light with real-time shadows.
    virtual bool ClearDaylight() const = 0;
    virtual void ApplyAssists(const Assists& assists) = 0;
    // The speed unit changed from `before` to `now` (the cruise target follows).
    virtual void ChangeSpeedUnit(vehicle::SpeedUnit before, vehicle::SpeedUnit now) = 0;
};

}  // namespace game
