// Route play as the settings screen sees it (`RoutePlayLink`): the light of the route's
// set-up, and the assists and HUD helpers the gameplay options switch. It sits on the route
// controller's object; the scene's registry points the settings at it.
#pragma once

#include "engine/core/Component.h"
#include "game/route/RouteSetUp.h"
#include "game/settings/RoutePlayLink.h"

namespace game {

class DrivingAssists;
class HudTextSize;
class RouteHud;

class RouteSettingsLink : public engine::Component, public RoutePlayLink {
public:
    RouteSetUp setUp;                    // as the scene was built with it
    DrivingAssists* assists = nullptr;   // lane keeping, the speed hold
    RouteHud* hud = nullptr;             // the zone cue, the corners' shapes
    HudTextSize* textSize = nullptr;     // the larger text

    bool ClearDaylight() const override { return setUp.clearDaylight(); }
    void ApplyAssists(const Assists& a) override;
    // The route controller's cruise target keeps its speed in the new unit.
    void ChangeSpeedUnit(vehicle::SpeedUnit before, vehicle::SpeedUnit now) override;
};

}  // namespace game
