// The bus's link between its engine sounds and the driving camera: in the cab view the muffled
// interior sound plays and the cab objects switch to the driver's view (hands, side-view
// camera); in the other views the exterior sound plays and the driver figure shows. Follows the
// stored driver, hands, side-view camera and engine-sound settings every frame, after all
// updates, so a changed setting shows within one frame. Carried by a child object of the bus
// template; without a driving camera (the menu's showroom) that object switches itself off.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace vehicle {
class DrivingCamera;
}

namespace game {

class EngineSoundCameraLink : public engine::Component {
public:
    engine::Ref<vehicle::DrivingCamera> drivingCamera;
    engine::Ref<engine::GameObject> drivingCameraObject;
    std::string cameraName;
    engine::Ref<engine::GameObject> exteriorSounds;
    engine::Ref<engine::GameObject> interiorSounds;
    int currentCamera = 0;  // the camera mode handled last
    float TPSDistance = 16;
    float TPSHeight = 6;
    bool isSwitchInterior = true;
    engine::Ref<engine::GameObject> TPerson;      // the driver figure seen from outside
    engine::Ref<engine::GameObject> FPerson;      // the driver's hands seen from the cab
    engine::Ref<engine::GameObject> innerCamera;  // the cab's side-view camera

    // Shows the cab objects for the driver's view (true) or the outside view (false), by the
    // stored settings; nothing on a bus that does not switch its cab.
    void SwitchInterior(bool interior);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
