/*
 * Refreshes the HUD from the active bus and the active stand on every LateUpdate; nothing is
 * pushed to it. The bus drives the speed, gear and indicator lamps, and the stand's zone drives
 * the parking assist. The four corner flags are read once into an array that then feeds the tints,
 * the shapes and the cue, so all three agree within a frame. The only state carried between frames
 * is whether all corners were in.
 */
#include "game/route/RouteHud.h"
#include "engine/ui/UiFields.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/ParkZone.h"
#include "game/route/UIManager.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

namespace {
void Tint(engine::Image* image, bool inside) {
    if (image) image->color = inside ? RouteHud::kCornerIn : RouteHud::kCornerOut;
}
}  // namespace

void RouteHud::Start() {
    GameManager* gm = GameManager::Instance.Get();
    // The level number is checked against the table before it is used as an index; outside it the
    // label keeps the text it has.
    if (routeLabel && gm && gm->uiManager && gm->levelNo >= 0 &&
        gm->levelNo < static_cast<int>(gm->uiManager->LevelTaxi.size()))
        routeLabel->SetText(gm->uiManager->LevelTaxi[static_cast<size_t>(gm->levelNo)].levelNo);
}

void RouteHud::LateUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (bus) {
        // The sign is dropped before rounding, so reversing at -12.6 reads 13.
        if (speedText)
            speedText->SetText(std::to_string(static_cast<int>(std::lround(std::abs(bus->speed())))));
        if (speedUnitText)
            speedUnitText->SetText(
                vehicle::VehicleSettings::Instance().units == vehicle::SpeedUnit::MPH ? "MPH" : "KM/H");
        if (gearText) {
            const auto& box = bus->gearbox();
            const int gear = box.currentGear();
            // Neutral is tested first, since it wins over whatever gear is selected. Forward gears
            // count from 0 in the gearbox and from 1 on the HUD: gear 0 reads "D1", a negative
            // gear plain "R".
            std::string label = box.neutral() ? "N" : gear < 0 ? "R" : "D";
            if (!box.neutral() && gear >= 0) label += std::to_string(gear + 1);
            gearText->SetText(label);
        }
        if (gm && gm->uiManager) {
            if (gm->uiManager->LeftIndicator)
                gm->uiManager->LeftIndicator->SetActive(bus->indicators().leftLit());
            if (gm->uiManager->RightIndicator)
                gm->uiManager->RightIndicator->SetActive(bus->indicators().rightLit());
        }
    }
    const CharacterSpawner* stand = gm ? gm->ActiveStand() : nullptr;
    // Null once the bus has parked, as well as when no stand is active, which hides the assist.
    const ParkZone* zone = stand && !stand->busParked() ? stand->parkZone : nullptr;
    if (parkAssist) parkAssist->SetActive(zone != nullptr);
    // Order FL, FR, BL, BR, the same as `shapeIn`, `shapeOut` and the names in Fields. Without a
    // zone all four are false.
    const bool in[4] = {zone && zone->cornerFL(), zone && zone->cornerFR(), zone && zone->cornerBL(),
                        zone && zone->cornerBR()};
    if (zone) {
        Tint(cornerFL, in[0]);
        Tint(cornerFR, in[1]);
        Tint(cornerBL, in[2]);
        Tint(cornerBR, in[3]);
    }
    for (int i = 0; i < 4; ++i) {
        // Exactly one shape of a corner is on while `cornerShapes` is set, and neither when it is
        // not, so switching the option off clears them on the next frame.
        if (shapeIn[i]) shapeIn[i]->SetActive(cornerShapes && in[i]);
        if (shapeOut[i]) shapeOut[i]->SetActive(cornerShapes && !in[i]);
    }
    const bool allIn = in[0] && in[1] && in[2] && in[3];
    if (CueSounds(allIn, allIn_, zoneCue))
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot(kZoneCueClip);
    // Kept up to date even with the cue switched off, so turning it on while already inside makes
    // no sound. Losing the zone resets it to false, which readies the cue for the next stand.
    allIn_ = allIn;
}

void RouteHud::Fields(engine::UiFields& f) {
    f.Add("speedText", "SpeedText", speedText);
    f.Add("speedUnitText", "SpeedUnit", speedUnitText);
    f.Add("gearText", "GearText", gearText);
    f.Add("routeLabel", "DistancePanel/RouteLabel", routeLabel);
    f.Add("cornerFL", "CornerFL", cornerFL);
    f.Add("cornerFR", "CornerFR", cornerFR);
    f.Add("cornerBL", "CornerBL", cornerBL);
    f.Add("cornerBR", "CornerBR", cornerBR);
    f.Add("parkAssist", "ParkAssist", parkAssist);
    const char* corners[] = {"CornerFL", "CornerFR", "CornerBL", "CornerBR"};
    for (int i = 0; i < 4; ++i) {
        // For i = 0 this ties `shapeIn[0]` to the node "CornerFLIn" and `shapeOut[0]` to
        // "CornerFLOut".
        const std::string n = std::to_string(i);
        f.Add("shapeIn[" + n + "]", std::string(corners[i]) + "In", shapeIn[i]);
        f.Add("shapeOut[" + n + "]", std::string(corners[i]) + "Out", shapeOut[i]);
    }
}

}  // namespace game
