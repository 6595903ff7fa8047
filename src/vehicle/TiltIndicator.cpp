/*
 * Draws the tilt values DrivingControls kept from its last poll. Needle and dead-zone band both go
 * through NeedleAt, so they share one scale and stop at the bar's ends.
 */
#include "vehicle/TiltIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/TiltSteering.h"

namespace vehicle {

float TiltIndicator::NeedleAt(float leanDegrees) {
    if (!std::isfinite(leanDegrees)) return 0;
    return std::clamp(leanDegrees / kRangeDegrees, -1.f, 1.f);
}

void TiltIndicator::LateUpdate() {
    const DrivingControls* c = controls.Get();
    engine::RectTransform* b = bar.Get();
    if (!c || !b) return;
    const float half = b->sizeDelta.x / 2;
    if (engine::RectTransform* n = needle.Get()) {
        const engine::Vector2 at = n->anchoredPosition();
        n->SetAnchoredPosition({NeedleAt(c->tiltLean()) * half, at.y});
    }
    if (engine::RectTransform* z = deadZone.Get()) {
        // The zone is a sideways pull in g, so asin gives the matching lean: 0.05 is about 2.87
        // degrees, a band about 19 wide on a bar of 200.
        const float zone = std::asin(TiltSteering::kNeutralZone) * 57.29578f;
        z->sizeDelta.x = 2 * NeedleAt(zone) * half;
    }
    // Amber while the lean steers, white while it is inside the dead zone.
    if (engine::Image* i = needleImage.Get())
        i->color = c->tiltSteer() != 0 ? engine::Color{1.f, 0.83f, 0.3f, 1} : engine::Color{1, 1, 1, 1};
}

}  // namespace vehicle
