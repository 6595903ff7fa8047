// The gameplay scene's registry of driving-control objects that the settings screens adjust,
// and the route play behind them (`Route`).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class UiFields;
}
namespace vehicle {
class DrivingControls;
class SteeringWheelControl;
}

namespace game {

class RoutePlayLink;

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
    vehicle::DrivingControls* Controls = nullptr;  // the keyboard's bindings
    // The route's light, its assists and speed-unit follower (none outside route play).
    RoutePlayLink* Route = nullptr;

    // The HUD's pedals and gear panels the settings show and hide (hud.json).
    void Fields(engine::UiFields& f);
    void Awake() override { Instance = this; }
};

}  // namespace game
