/*
 * Free functions that look up the vehicle part they need on every call and keep no state of their
 * own. A missing object or component turns a call into nothing, or into a speed of 0, so callers
 * need not check first.
 */
#include "game/route/PlayerVehicle.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/PedalButton.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

float PlayerVehicleSpeed() {
    vehicle::VehicleController* v = vehicle::PlayerVehicles::Active();
    return v ? v->speed() : 0.f;
}

vehicle::SpeedUnit VehicleSpeedUnit() {
    return vehicle::VehicleSettings::Instance().units;
}

void ApplyVehicleUpgrades(engine::GameObject* bus, const vehicle::UpgradeLevels& levels) {
    // One lookup covers both a null `bus` and a bus without a controller.
    if (auto* v = bus ? bus->GetComponent<vehicle::VehicleController>() : nullptr) v->ApplyUpgrades(levels);
}

void SetVehicleEngineRunning(engine::GameObject* bus, bool running) {
    auto* v = bus ? bus->GetComponent<vehicle::VehicleController>() : nullptr;
    if (!v) return;
    if (running)
        v->StartEngine();
    else
        v->KillEngine();
}

void ForceBrakeControl(vehicle::PedalButton* brake, bool held) {
    if (brake) brake->SetForcePressed(held);
}

void SetDrivingCameraParked(engine::GameObject* camera, bool parked) {
    auto* cam = camera ? camera->GetComponent<vehicle::DrivingCamera>() : nullptr;
    if (cam) cam->isParked = parked;
}

void EnsureThirdPersonCamera(engine::GameObject* camera) {
    auto* cam = camera ? camera->GetComponent<vehicle::DrivingCamera>() : nullptr;
    // ChangeCamera is called only when the mode really differs, so calling this repeatedly does
    // not repeat the change.
    if (cam && cam->mode() != vehicle::CameraMode::ThirdPerson)
        cam->ChangeCamera(vehicle::CameraMode::ThirdPerson);
}

void FollowCameraRain(vehicle::CameraMode mode, bool raining) {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio || !raining) return;
    // Only the cab view is inside the bus; every other view hears the rain outside.
    const bool inCab = mode == vehicle::CameraMode::FirstPerson;
    // The two loops trade places: the cab view turns 2 on and 1 off, any other view the reverse.
    // Both calls are needed, or the sound of the previous view would be left as it was. In dry
    // weather neither is touched.
    audio->BGSound(inCab ? 2 : 1, true);
    audio->BGSound(inCab ? 1 : 2, false);
}

}  // namespace game
