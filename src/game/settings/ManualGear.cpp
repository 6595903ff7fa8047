/*
 * Turns lever pushes and position buttons into gear commands. ChangeGear shifts once and disarms
 * itself, and ResetValue must run before the lever can shift again. The active vehicle is looked
 * up on each use, so a change of vehicle needs no rewiring.
 */
#include "game/settings/ManualGear.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

void ManualGear::ChangeGear(float Value) {
    // A drag through 0.95 to 1.0 shifts up once, at 0.95; exactly 0.9 does nothing. The lever
    // disarms even when there is no active vehicle.
    if (Value > kShiftThreshold && isChangeGear) {
        isChangeGear = false;
        if (vehicle::VehicleController* v = vehicle::PlayerVehicles::Active()) v->ShiftUp();
    } else if (Value < -kShiftThreshold && isChangeGear) {
        isChangeGear = false;
        if (vehicle::VehicleController* v = vehicle::PlayerVehicles::Active()) v->ShiftDown();
    }
}

void ManualGear::ResetValue(engine::Slider* slider) {
    // Zero lies between the two thresholds, so centring the lever cannot itself cause a shift.
    if (slider) slider->SetValue(0);
    isChangeGear = true;
}

void ManualGear::Gear(int gear) {
    // Clearing all the backgrounds first leaves at most one button coloured.
    for (const auto& bg : GearBg)
        if (engine::Image* image = bg.Get()) image->color = engine::Color::White();
    vehicle::VehicleController* v = vehicle::PlayerVehicles::Active();
    if (!v) return;
    v->SetSemiAutomatic();
    auto colour = [this](size_t i, const engine::Color& c) {
        if (i < GearBg.size())
            if (engine::Image* image = GearBg[i].Get()) image->color = c;
    };
    switch (gear) {
        case 0:
            v->StartGearChange(0);
            v->SetNeutral(false);
            colour(0, kDriveColour);
            break;
        case 1:
            v->SetNeutral(true);
            colour(1, kNeutralColour);
            break;
        case 2:
            v->StartGearChange(-1);
            v->SetNeutral(false);
            colour(2, kReverseColour);
            break;
        default:
            break;
    }
}

}  // namespace game
