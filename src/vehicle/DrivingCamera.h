// The driving camera: follows the active player vehicle (or a given one) in one of six
// modes. The third-person chase view sits `tpsDistance` behind and `tpsHeight` above the
// bus; while `isParked` is set it is held at a yaw of -45 degrees from the bus's heading,
// so a parked bus is seen from its door side. The cab and side views sit where the vehicle
// says (its driver's eye and side-camera position), so each bus is seen from its own seat.
// The mode-changed hook lets the game follow mode changes (the rain heard inside or outside
// the cab).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vehicle {

class VehicleController;

enum class CameraMode { ThirdPerson = 0, FirstPerson = 1, Wheel = 2, Fixed = 3, Cinematic = 4, Top = 5 };

class DrivingCamera : public engine::Component {
public:
    static constexpr int kModeCount = 6;
    static constexpr float kParkedYawOffset = -45.f;

    engine::Ref<VehicleController> target;  // null: the active player vehicle
    float tpsDistance = 12.f;
    float tpsHeight = 4.f;
    float tpsYawSmoothing = 4.f;  // per second
    float topHeight = 30.f;
    bool isParked = false;

    CameraMode mode() const { return mode_; }
    // Changes the mode; the hook hears real changes only.
    void ChangeCamera(CameraMode m);
    // The next mode in order, wrapping after Top.
    void NextCamera();
    // The yaw (degrees) the third-person view is placed at, about the vertical axis.
    float orbitYaw() const { return yaw_; }

    std::function<void(CameraMode)> onModeChanged;

    void Start() override;
    void LateUpdate() override;
    // Places the camera for the current mode; dt 0 snaps without smoothing.
    void Follow(float dt);

private:
    VehicleController* Target() const;
    CameraMode mode_ = CameraMode::ThirdPerson;
    float yaw_ = 0;
    bool placed_ = false;
    engine::Vector3 fixedPoint_{0, 0, 0};
    float cinematicAngle_ = 0;
};

}  // namespace vehicle
