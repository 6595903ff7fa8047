/*
 * Works out from the vehicle and the headlights what the lamps should show, and repaints a group
 * when its state differs from the last one shown. Start paints everything once, because the stored
 * flags begin false and an idle bus by day would otherwise register no change. Missing sources
 * count as off.
 */
#include "game/route/BusLamps.h"

#include "engine/render/MeshRenderer.h"
#include "game/route/BusHeadlights.h"
#include "vehicle/VehicleController.h"

namespace game {

namespace {
void Paint(const std::vector<engine::MeshRenderer*>& lamps, const std::shared_ptr<engine::Material>& face) {
    if (!face) return;
    for (engine::MeshRenderer* lamp : lamps)
        if (lamp) lamp->SetSharedMaterial(face);
}
}  // namespace

bool BusLamps::Braking(float brake, float throttle) {
    // A throttle of -0.2 alone does not count; -0.4 does, even with the pedal at 0.
    return brake > 0.05f || throttle < -0.3f;
}

void BusLamps::Start() {
    if (!vehicle) vehicle = GetComponent<vehicle::VehicleController>();
    if (!headlights) headlights = GetComponent<BusHeadlights>();
    Show(true);
}

void BusLamps::LateUpdate() {
    Show(false);
}

void BusLamps::Show(bool force) {
    const bool braking = vehicle && Braking(vehicle->input().brake, vehicle->input().throttle);
    const bool left = vehicle && vehicle->indicators().leftLit();
    const bool right = vehicle && vehicle->indicators().rightLit();
    const bool dark = headlights && headlights->isOn();
    // Braking wins over dark: at night the lamps go from tailLit to brakeLit and back, so a change
    // in either flag repaints them.
    if (force || braking != braking_ || dark != dark_)
        Paint(tailLamps, braking ? looks.brakeLit : dark ? looks.tailLit : looks.tailDark);
    if (force || left != left_) Paint(leftIndicators, left ? looks.indicatorLit : looks.indicatorDark);
    if (force || right != right_) Paint(rightIndicators, right ? looks.indicatorLit : looks.indicatorDark);
    if (force || dark != dark_) {
        Paint(cabinLights, dark ? looks.cabinLit : looks.cabinDark);
        const std::shared_ptr<engine::Material>& lining = dark ? liningNight : liningDay;
        if (saloon && lining) saloon->SetSharedMaterial(lining, saloonSlot);
    }
    // Stored last, since the comparisons above need the previous values.
    braking_ = braking;
    left_ = left;
    right_ = right;
    dark_ = dark;
}

}  // namespace game
