// The tilt indicator of tilt steering: a needle on a bar that shows how far the device leans
// from the neutral taken at the start (or on the recentre control), over a band that marks the
// dead zone, so the player can see where straight ahead is and how much lean steers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace vehicle {

class DrivingControls;

class TiltIndicator : public engine::Component {
public:
    static constexpr float kRangeDegrees = 30.f;  // lean at the bar's ends

    engine::Ref<DrivingControls> controls;
    engine::Ref<engine::RectTransform> bar;     // the needle moves across its width
    engine::Ref<engine::RectTransform> needle;
    engine::Ref<engine::RectTransform> deadZone;  // sized to the dead zone's lean
    engine::Ref<engine::Image> needleImage;

    // Where the needle stands for `leanDegrees`, as a share of the bar's half width (-1..1).
    static float NeedleAt(float leanDegrees);
    void LateUpdate() override;
};

}  // namespace vehicle
