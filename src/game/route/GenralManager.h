// The gameplay scene's registry of driving-control objects that the settings screens adjust.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}
namespace vehicle {
class SteeringWheelControl;
}

namespace game {

class GenralManager : public engine::Component {
public:
    static inline engine::Ref<GenralManager> Instance;

    engine::GameObject* VehicleCamera = nullptr;
    engine::Camera* camera = nullptr;  // far clip follows the draw-distance setting
    engine::GameObject* NormalGasBtn = nullptr;
    engine::GameObject* GradualGasBtn = nullptr;
    engine::GameObject* AutoGear = nullptr;
    engine::GameObject* ManualGear = nullptr;
    engine::GameObject* EnginKillArrow = nullptr;
    vehicle::SteeringWheelControl* Steer = nullptr;  // the on-screen steering wheel

    void Awake() override { Instance = this; }
};

}  // namespace game
