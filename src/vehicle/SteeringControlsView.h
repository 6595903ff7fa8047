// Shows the on-screen steering of the package's current mode and hides the rest: the two
// buttons for touch steering, the wheel, the joystick; tilt shows its indicator and the
// recentre control. The settings
// can change the mode during a route, so it follows the mode every frame, not only at start.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/VehicleSettings.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class SteeringButtons;

class SteeringControlsView : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> buttons;  // left and right
    engine::Ref<engine::GameObject> wheel;
    engine::Ref<engine::GameObject> joystick;
    std::vector<engine::Ref<engine::GameObject>> tilt;  // the indicator and the recentre control
    // Let go when its buttons hide: a hidden button never hears its finger lift.
    engine::Ref<SteeringButtons> buttonSteering;

    // Shows the controls of `mode` at once.
    void Show(MobileController mode);
    void Update() override;

private:
    std::optional<MobileController> shown_;
};

}  // namespace vehicle
