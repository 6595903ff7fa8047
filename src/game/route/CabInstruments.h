// The cab's dashboard and steering wheel brought to life: the speedometer's needle follows the
// bus's speed on the dial of the unit the HUD shows, the gear window shows the gear, and the
// wheel (with the driver's hands on it) turns with the steering input.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/route/CabDials.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine
namespace vehicle {
class VehicleController;
}

namespace game {

class CabInstruments : public engine::Component {
public:
    engine::Ref<vehicle::VehicleController> bus;
    // Turned about their local z axis, which points away from the driver.
    engine::GameObject* needle = nullptr;  // pointing up at rest
    engine::GameObject* wheel = nullptr;
    // The driver's hands, a sibling of the wheel's column: kept on the rim at `handsOnWheel`
    // (the wheel's own frame) as it turns.
    engine::GameObject* hands = nullptr;
    engine::Vector3 handsOnWheel{0, 0, 0};
    // The dial's face for each unit; the gear window's face for each label.
    engine::MeshRenderer* dial = nullptr;
    std::shared_ptr<engine::Material> kmhDial, mphDial;
    float kmhTop = 140.f, mphTop = 90.f;
    engine::MeshRenderer* gearWindow = nullptr;
    std::map<std::string, std::shared_ptr<engine::Material>> gearFaces;

    void LateUpdate() override;

    float needleDegrees() const { return needleDegrees_; }
    const std::string& gearShown() const { return gearShown_; }
    float wheelDegrees() const { return wheelTurn_.degrees(); }

private:
    SteeringWheelTurn wheelTurn_;
    float needleDegrees_ = 0;
    std::string gearShown_;
};

}  // namespace game
