// The gameplay scene's registry of driving-control objects that the settings screens adjust.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}
namespace vehicle {
class DrivingControls;
class SteeringWheelControl;
}

namespace game {

class DrivingAssists;
class HudTextSize;
class RouteHud;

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
    // The assists of the gameplay settings and what they act through.
    vehicle::DrivingControls* Controls = nullptr;  // the keyboard's bindings
    DrivingAssists* Assists = nullptr;             // lane keeping, the speed hold
    RouteHud* Hud = nullptr;                       // the zone cue, the corners' shapes
    HudTextSize* TextSize = nullptr;               // the larger text

    void Awake() override { Instance = this; }
};

}  // namespace game
