// The few readings and switches of the vehicle package that route play uses, in one place,
// each safe to call with absent objects.
#pragma once

namespace engine {
class GameObject;
}
namespace vehicle {
struct UpgradeLevels;
class PedalButton;
enum class CameraMode;
enum class SpeedUnit;
}  // namespace vehicle

namespace game {

// Current speed of the active player vehicle in its speed unit; 0 when none is active.
float PlayerVehicleSpeed();
// The unit the package reads and shows speeds in.
vehicle::SpeedUnit VehicleSpeedUnit();
// The garage's upgrade levels applied to the driving package of a freshly spawned `bus`.
void ApplyVehicleUpgrades(engine::GameObject* bus, const vehicle::UpgradeLevels& levels);
// The engine-running flag of the vehicle controller on `bus`.
void SetVehicleEngineRunning(engine::GameObject* bus, bool running);
// Holds (or releases) the on-screen brake as if pressed.
void ForceBrakeControl(vehicle::PedalButton* brake, bool held);
// The driving camera's parked flag (third-person view held at -45 degrees).
void SetDrivingCameraParked(engine::GameObject* camera, bool parked);
void EnsureThirdPersonCamera(engine::GameObject* camera);
// The driving camera's mode-change hook: in rain, the cab view hears the rain inside and every
// other view hears it outside.
void FollowCameraRain(vehicle::CameraMode mode, bool raining);

}  // namespace game
