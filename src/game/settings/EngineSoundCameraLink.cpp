/*
 * Switches a bus's sound objects and cab objects to suit the driving camera's mode. Start finds
 * the camera and sets the first state; LateUpdate then reads the mode and the stored settings
 * again each frame, so nothing has to announce a change.
 */
#include "game/settings/EngineSoundCameraLink.h"

#include "engine/core/GameObject.h"
#include "game/PrefManager.h"
#include "game/settings/GenralManager.h"
#include "vehicle/DrivingCamera.h"

namespace game {

namespace {
// An unset or vanished object is skipped, so a bus may lack some of these parts.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

// For these three settings a stored 0 means shown. With driverHand 0 and sideCamera 1, the cab
// view shows the hands but leaves the side-view camera off.
void EngineSoundCameraLink::SwitchInterior(bool interior) {
    if (!isSwitchInterior) return;
    if (interior) {
        Show(TPerson, false);
        Show(FPerson, PrefManager::driverHand() == 0);
        Show(innerCamera, PrefManager::sideCamera() == 0);
    } else {
        Show(FPerson, false);
        Show(innerCamera, false);
        Show(TPerson, PrefManager::driver() == 0);
    }
}

void EngineSoundCameraLink::Start() {
    SwitchInterior(false);
    // Without a manager instance, the camera object already set on this component is kept.
    if (GenralManager* gm = GenralManager::Instance.Get()) drivingCameraObject = gm->VehicleCamera;
    engine::GameObject* cameraObject = drivingCameraObject.Get();
    if (!cameraObject) {
        gameObject().SetActive(false);
        return;
    }
    vehicle::DrivingCamera* camera = cameraObject->GetComponent<vehicle::DrivingCamera>();
    drivingCamera = camera;
    if (!camera) return;
    const bool cab = camera->mode() == vehicle::CameraMode::FirstPerson;
    Show(exteriorSounds, !cab);
    Show(interiorSounds, cab);
    SwitchInterior(false);
    // The bus hands its own chase distance and height to the camera once, here; changing these
    // fields later does not reach the camera.
    camera->tpsDistance = TPSDistance;
    camera->tpsHeight = TPSHeight;
}

void EngineSoundCameraLink::LateUpdate() {
    vehicle::DrivingCamera* camera = drivingCamera.Get();
    if (!camera) return;
    if (PrefManager::EngineSoundEffect() == 0) {
        Show(exteriorSounds, false);
        Show(interiorSounds, false);
        return;
    }
    currentCamera = 0;
    const vehicle::CameraMode mode = camera->mode();
    switch (mode) {
        case vehicle::CameraMode::FirstPerson:
            Show(exteriorSounds, false);
            Show(interiorSounds, true);
            SwitchInterior(true);
            break;
        case vehicle::CameraMode::ThirdPerson:
            Show(exteriorSounds, true);
            Show(interiorSounds, false);
            SwitchInterior(false);
            break;
        default:
            Show(exteriorSounds, true);
            Show(interiorSounds, false);
            break;
    }
    currentCamera = static_cast<int>(mode);
}

}  // namespace game
