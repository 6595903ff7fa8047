/*
 * Passes settings changes on to the objects that act on them. Each target is optional and checked
 * separately, so a missing one does not keep the others from being updated.
 */
#include "game/route/RouteSettingsLink.h"

#include "game/route/DrivingAssists.h"
#include "game/route/GameManager.h"
#include "game/route/HudTextSize.h"
#include "game/route/RouteHud.h"

namespace game {

void RouteSettingsLink::ApplyAssists(const Assists& a) {
    if (assists) {
        assists->steeringAssist = a.steeringAssist;
        assists->speedHold = a.speedHold;
    }
    if (hud) {
        hud->zoneCue = a.zoneCue;
        hud->cornerShapes = a.cornerShapes;
    }
    if (textSize) textSize->SetLarge(a.largeText);
}

void RouteSettingsLink::ChangeSpeedUnit(vehicle::SpeedUnit before, vehicle::SpeedUnit now) {
    // The controller is looked up per call; without one the change is dropped.
    if (GameManager* gm = GameManager::Instance.Get()) gm->ChangeSpeedUnit(before, now);
}

}  // namespace game
