// The manual gear control of the HUD: a spring-back lever (a vertical slider pushed up or
// down, one gear per push, centred again on release) and three position buttons, drive,
// neutral and reverse, that colour themselves to show the chosen position. It works on the
// driving package's active player vehicle only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class ManualGear : public engine::Component {
public:
    static constexpr float kShiftThreshold = 0.9f;
    static inline const engine::Color kDriveColour{0, 1, 0, 1};
    static inline const engine::Color kNeutralColour{0, 0, 1, 1};
    static inline const engine::Color kReverseColour{1, 0, 0, 1};

    // Armed: one shift may happen before the lever is let go.
    bool isChangeGear = true;
    // Backgrounds of the position buttons: 0 drive, 1 neutral, 2 reverse.
    std::vector<engine::Ref<engine::Image>> GearBg;

    // The lever moved: past +0.9 shifts up, past -0.9 down, once per push.
    void ChangeGear(float Value);
    // The lever was let go: back to the centre, armed again.
    void ResetValue(engine::Slider* slider);
    // A position button: 0 drive, 1 neutral, 2 reverse.
    void Gear(int gear);
};

}  // namespace game
