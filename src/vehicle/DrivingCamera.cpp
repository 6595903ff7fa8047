/*
 * Places the camera from the bus's pose in LateUpdate, with one placement rule per mode. Follow
 * finds the vehicle, takes its position and rotation, then sets the camera's own transform. The
 * yaw, fixed point and cinematic angle carry over between frames, and placed_ says whether the
 * current mode has been placed yet: while it is false, Follow snaps instead of easing.
 */
#include "vehicle/DrivingCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace vehicle {

namespace {
// Degrees from +z towards +x, so a forward of (1, 0, 0) gives 90; FromYaw turns such an angle back
// into a level unit vector.
float YawOf(const engine::Vector3& forward) {
    return std::atan2(forward.x, forward.z) * 180.f / 3.14159265f;
}
engine::Vector3 FromYaw(float deg) {
    const float r = deg * 3.14159265f / 180.f;
    return {std::sin(r), 0, std::cos(r)};
}
}  // namespace

VehicleController* DrivingCamera::Target() const {
    if (VehicleController* v = target.Get()) return v;
    return PlayerVehicles::Active();
}

void DrivingCamera::ChangeCamera(CameraMode m) {
    const int i = static_cast<int>(m);
    // Picking the current mode again stops here too, so it neither snaps the view nor calls the
    // hook.
    if (i < 0 || i >= kModeCount || m == mode_) return;
    mode_ = m;
    placed_ = false;
    if (onModeChanged) onModeChanged(m);
}

void DrivingCamera::NextCamera() {
    ChangeCamera(static_cast<CameraMode>((static_cast<int>(mode_) + 1) % kModeCount));
}

void DrivingCamera::Start() {
    Follow(0);
}

void DrivingCamera::LateUpdate() {
    Follow(engine::Time::deltaTime());
}

void DrivingCamera::Follow(float dt) {
    VehicleController* v = Target();
    if (!v) return;
    engine::Transform& cam = transform();
    // Follow the bus where it is drawn this frame (between physics steps), so the two move
    // together; with no physics it is simply where its object is.
    const engine::Transform& bus = v->transform();
    engine::Vector3 busPos = bus.position();
    engine::Quaternion busRot = bus.rotation();
    auto* world = engine::Runtime::Current().GetSystem<engine::PhysicsWorld>();
    if (auto* body = world ? v->GetComponent<engine::RigidBody>() : nullptr)
        world->DrawnPose(*body, busPos, busRot);
    const engine::Vector3 busForward = busRot * engine::kForward;
    // Scales the local point before rotating it, so a seat position stays in place on a scaled
    // bus.
    const auto onBus = [&](const engine::Vector3& local) {
        return busPos + busRot * (local * bus.lossyScale());
    };
    const float heading = YawOf(busForward);
    const bool snap = dt <= 0 || !placed_;
    switch (mode_) {
        case CameraMode::ThirdPerson: {
            const float wanted = heading + (isParked ? kParkedYawOffset : 0.f);
            // The cap keeps a long frame from swinging past the wanted yaw: at 4 per second, 0.1 s
            // closes 40% of the gap and 0.25 s or more closes it all.
            if (snap)
                yaw_ = wanted;
            else
                yaw_ += engine::DeltaAngle(yaw_, wanted) * std::min(1.f, tpsYawSmoothing * dt);
            const engine::Vector3 pos =
                busPos - FromYaw(yaw_) * tpsDistance + engine::Vector3(0, tpsHeight, 0);
            cam.SetPosition(pos);
            // With the default 12 back and 4 up, the aim point is 2.5 below the camera, a pitch of
            // about 11.8 degrees.
            const engine::Vector3 look = busPos + engine::Vector3(0, 1.5f, 0) - pos;
            // Looking along the orbit yaw, pitched down at the bus.
            const float pitch =
                std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z)) * 180.f / 3.14159265f;
            cam.SetRotation(engine::Euler(pitch, yaw_, 0));
            break;
        }
        case CameraMode::FirstPerson:
            cam.SetPositionAndRotation(onBus(v->driverEye), busRot * engine::Euler(v->cabPitch, 0, 0));
            break;
        case CameraMode::Wheel:
            cam.SetPositionAndRotation(onBus(v->sideCameraPosition), busRot);
            break;
        case CameraMode::Fixed:
            // Chosen once on a snap, then kept while the bus drives past it.
            if (snap)
                fixedPoint_ =
                    busPos + busForward * 25.f + busRot * engine::kRight * 8.f + engine::Vector3(0, 3, 0);
            cam.SetPosition(fixedPoint_);
            cam.LookAt(busPos);
            break;
        case CameraMode::Cinematic: {
            // One turn around the bus takes 36 s; the angle is not reset on a mode change.
            cinematicAngle_ += dt * 10.f;
            const engine::Vector3 pos =
                busPos + FromYaw(heading + cinematicAngle_) * 15.f + engine::Vector3(0, 2.5f, 0);
            cam.SetPosition(pos);
            cam.LookAt(busPos + engine::Vector3(0, 1.5f, 0));
            break;
        }
        case CameraMode::Top:
            cam.SetPosition(busPos + engine::Vector3(0, topHeight, 0));
            cam.SetRotation(engine::Euler(90, heading, 0));
            break;
    }
    // Not reached without a vehicle, so the first frame that has one still snaps.
    placed_ = true;
}

}  // namespace vehicle
