/*
 * Runs a wheeled vehicle on a Bullet raycast vehicle that is built on demand and thrown away
 * whenever the chassis body or the tuning under it changes. Each fixed step first makes sure that
 * vehicle exists, then reads motion and last step's wheel loads, works out drive, steering and
 * brakes through the drive functions, and writes the results back to Bullet for its next step.
 * Per-wheel state is kept apart from the Bullet vehicle, so slip, roll angle and camber outlive a
 * rebuild. Once a frame the visible wheels and calipers are posed from the Bullet wheels and that
 * state. Public setters may be called before a vehicle exists: they store their value, and the
 * next build picks it up.
 */
#include "vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/DriveModel.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleRaycaster.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelModel.h"

namespace vehicle {

namespace {
btVector3 Bt(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}
}  // namespace

// Holds the Bullet side of the controller, which keeps Bullet's headers out of the class's own
// header. `world` and `chassis` are borrowed pointers. `vehicle` keeps a raw pointer to
// `raycaster`, so it is declared after it and is destroyed first.
struct VehicleController::Impl {
    engine::PhysicsWorld* world = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    struct WheelState {
        bool locked = false;
        bool spinning = false;
        float slip = 0;
        float load = 0;  // N on the road in the last step
        float spin = 0;  // visual roll angle, radians
        float camber = 0;
        bool copyModel = false;  // the model is a copy this package made
    };
    // Parallel to `wheels`, index for index. That list is public and can grow at any time, so
    // methods that write here resize this one first.
    std::vector<WheelState> state;
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()), gearbox_(6, 0.5f) {}

// The physics world steps the vehicle through a raw pointer, so it has to be detached before
// `impl_` frees it.
VehicleController::~VehicleController() {
    DropVehicle();
}

float VehicleController::speed() const {
    return VehicleSettings::Instance().FromKmh(speedKmh_);
}

// A call while the engine runs or a start is already pending does nothing, so repeated calls
// neither restart the delay nor notify twice. The callback clears the handle first; otherwise a
// start after a later kill would be taken for one still pending.
void VehicleController::StartEngine() {
    if (engineRunning_ || !startCall_.IsNone()) return;
    startCall_ = Invoke(
        [this] {
            startCall_ = {};
            engineRunning_ = true;
            PlayerVehicles::NotifyEngineStarted(*this);
        },
        tuning.engineStartDelay);
}

void VehicleController::KillEngine() {
    if (!startCall_.IsNone()) StopSequence(startCall_);
    startCall_ = {};
    engineRunning_ = false;
}

// Reads the result StepWheels stored in the last fixed step. An index out of range gives 0, the
// reading of a gripping wheel.
float VehicleController::WheelSlip(int w) const {
    if (w < 0 || static_cast<size_t>(w) >= impl_->state.size()) return 0;
    return impl_->state[static_cast<size_t>(w)].slip;
}

bool VehicleController::WheelLocked(int w) const {
    if (w < 0 || static_cast<size_t>(w) >= impl_->state.size()) return false;
    return impl_->state[static_cast<size_t>(w)].locked;
}

// Asks the Bullet vehicle directly rather than the stored state, so it is false for every wheel
// while no vehicle is built.
bool VehicleController::WheelOnGround(int w) const {
    if (!impl_->vehicle || w < 0 || w >= impl_->vehicle->getNumWheels()) return false;
    return impl_->vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact;
}

float VehicleController::WheelSuspensionForce(int w) const {
    if (!impl_->vehicle || w < 0 || w >= impl_->vehicle->getNumWheels()) return 0;
    const btWheelInfo& info = impl_->vehicle->getWheelInfo(w);
    return info.m_raycastInfo.m_isInContact ? info.m_wheelsSuspensionForce : 0;
}

float VehicleController::camber(int w) const {
    if (w < 0 || static_cast<size_t>(w) >= impl_->state.size()) return 0;
    return impl_->state[static_cast<size_t>(w)].camber;
}

// Latching the automatic switch here means FixedUpdate reacts only to a later change of the
// setting and leaves a mode chosen by a gear control alone.
void VehicleController::Start() {
    gearbox_.SetShiftDelay(tuning.shiftDelay);
    automaticSwitch_ = VehicleSettings::Instance().useAutomaticGear;
    if (!automaticSwitch_) gearbox_.SetMode(GearboxMode::Manual);
    if (isPlayerVehicle && !registered_) {
        registered_ = true;
        PlayerVehicles::Register(*this);
    }
    if (autoStartEngine) StartEngine();
}

// The first registration is left to Start. `registered_` stays set after that, so enabling the bus
// again registers it here, undoing the Unregister in OnDisable.
void VehicleController::OnEnable() {
    impl_->state.resize(wheels.size());
    if (isPlayerVehicle && registered_) PlayerVehicles::Register(*this);
}

void VehicleController::OnDisable() {
    DropVehicle();
    PlayerVehicles::Unregister(*this);
    startCall_ = {};
}

void VehicleController::OnDestroy() {
    DropVehicle();
    PlayerVehicles::Unregister(*this);
}

// Does nothing without a vehicle, so it can be called repeatedly. The order matters: the world
// lets go of the action first, then the vehicle goes, and last the raycaster it points to. The
// per-wheel state is left alone for the next build.
void VehicleController::DropVehicle() {
    if (!impl_ || !impl_->vehicle) return;
    if (impl_->world && impl_->chassis) impl_->world->DetachAction(impl_->vehicle.get());
    impl_->vehicle.reset();
    impl_->raycaster.reset();
    impl_->chassis = nullptr;
}

// Returns true when a vehicle stands on the current native body, building one if needed. Mass and
// centre of mass are compared with the tuning on each call, so changes to them reach the body on
// the next step; the spring and tyre values are read only during a build. False means this step
// must be skipped, and the next one tries again.
bool VehicleController::EnsureVehicle() {
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) return false;
    if (body->mass() != tuning.mass) body->SetMass(tuning.mass);
    if (body->centerOfMass() != tuning.centerOfMass) body->SetCenterOfMass(tuning.centerOfMass);
    btRigidBody* chassis = body->NativeBody();
    if (!chassis) return false;
    // The native body can be replaced under the component. A vehicle built on the old one would
    // hold a stale chassis reference, so a different pointer forces a rebuild.
    if (impl_->vehicle && impl_->chassis == chassis) return true;
    DropVehicle();
    auto* world = engine::Runtime::Current().GetSystem<engine::PhysicsWorld>();
    if (!world) return false;
    impl_->world = world;
    impl_->chassis = chassis;
    // Bullet puts slow bodies to sleep; this keeps the chassis awake so that the vehicle's forces
    // go on acting on it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    impl_->raycaster = std::make_unique<VehicleRaycaster>(world->NativeWorld(), chassis);
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = tuning.suspensionStiffness;
    t.m_suspensionCompression = tuning.suspensionDampingCompress;
    t.m_suspensionDamping = tuning.suspensionDampingRelax;
    // Bullet takes the travel in centimetres: 0.25 m becomes 25.
    t.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100;
    t.m_frictionSlip = tuning.gripPeak;
    // Bullet's default cap (6000 N) is a fraction of what one bus wheel carries.
    t.m_maxSuspensionForce = tuning.mass * drive::kGravity * 2;
    impl_->vehicle = std::make_unique<btRaycastVehicle>(t, chassis, impl_->raycaster.get());
    // Axis indices for right, up and forward: x, y and z, matching the basis vectors Drive uses.
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& w : wheels) {
        // Bullet wants the top of the spring relative to the centre of mass, while `position` is
        // the wheel centre at rest. With the wheel centre at y 0.5, the centre of mass at 1.0 and
        // a rest length of 0.35, the spring starts at -0.15 and ends 0.35 lower at -0.5, which is
        // the wheel centre again.
        const engine::Vector3 cs =
            w.position - tuning.centerOfMass + engine::Vector3(0, tuning.suspensionRestLength, 0);
        btWheelInfo& info = impl_->vehicle->addWheel(Bt(cs), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     tuning.suspensionRestLength, w.radius, t, w.steer);
        info.m_rollInfluence = tuning.rollInfluence;
    }
    impl_->state.resize(wheels.size());
    // Must come after the wheels are added, because it writes the rest length into each of them.
    // It brings back the chosen height and the upgrade lowering, which addWheel above was not
    // given.
    SetAllSuspensionsTargetPos(suspensionTarget_);
    world->AttachAction(*body, impl_->vehicle.get(), [this] {
        // The body left the world: the vehicle goes with it and is rebuilt on the next step.
        impl_->vehicle.reset();
        impl_->raycaster.reset();
        impl_->chassis = nullptr;
    });
    // The callback handed over above clears the vehicle, so it is tested again before use.
    if (!impl_->vehicle) return false;
    impl_->vehicle->resetSuspension();
    return true;
}

void VehicleController::FixedUpdate() {
    // The gearbox follows the settings' automatic switch when it is thrown (the settings screen
    // may start after this bus); in between, a gear control may choose its own mode.
    if (const bool automatic = VehicleSettings::Instance().useAutomaticGear; automatic != automaticSwitch_) {
        automaticSwitch_ = automatic;
        gearbox_.SetMode(automatic ? GearboxMode::Automatic : GearboxMode::Manual);
    }
    if (!EnsureVehicle()) return;
    Drive(engine::Time::fixedDeltaTime());
}

// In steps: the bus's motion read; the engine and gearbox (the drive force); the wheels'
// loads; stability control and steering; each wheel's forces and brakes; air drag.
void VehicleController::Drive(float dt) {
    btRaycastVehicle& v = *impl_->vehicle;
    btRigidBody& chassis = *impl_->chassis;
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 vel = chassis.getLinearVelocity();
    // Local +z is forward and +x is right, so `fwd` is negative in reverse and `lat` is positive
    // when sliding to the right.
    const float fwd = vel.dot(basis * btVector3(0, 0, 1));
    const float lat = vel.dot(basis * btVector3(1, 0, 0));
    const float yawRate = chassis.getAngularVelocity().dot(basis * btVector3(0, 1, 0));
    // Metres per second to km/h: 10 becomes 36.
    speedKmh_ = fwd * 3.6f;
    // Wheels added to the public list after the build have no Bullet counterpart, so only indices
    // present in both are stepped.
    const size_t n = std::min(wheels.size(), static_cast<size_t>(std::max(0, v.getNumWheels())));
    impl_->state.resize(wheels.size());

    const drive::Pedals in = drive::ReadPedals(input_);
    throttle_ = drive::FollowThrottle(throttle_, in.throttle, tuning.throttleResponse, dt);
    const drive::AxleLayout axles = drive::LayoutOf(wheels);
    float driveForce = EngineDrive(fwd, axles, dt);
    const float totalLoad = ReadWheelLoads(n);
    // Uses the steering angle from before this step's move, the one the wheels had while the
    // measured yaw arose. With no load on any wheel the bus counts as airborne.
    const drive::StabilityCorrection esp = drive::StabilityControl(tuning, {.enabled = ESP,
                                                                            .speed = fwd,
                                                                            .yawRate = yawRate,
                                                                            .steerAngle = steerAngle_,
                                                                            .wheelbase = axles.wheelbase,
                                                                            .onGround = totalLoad > 0});
    // Has to precede the wheel orders, which copy the force and test it for zero.
    driveForce *= esp.driveScale;

    const float target = drive::SteerTarget(
        tuning, {.steer = in.steer, .speed = fwd, .lateralSpeed = lat, .helper = steeringHelper});
    // Limits how fast the wheels turn: at 90 degrees per second and a step of 0.02 s, the angle
    // moves at most 1.8 degrees toward the target.
    steerAngle_ = engine::MoveTowards(steerAngle_, target, tuning.steerRate * dt);

    // Orders common to all the wheels. Holding still needs both a crawl below 0.4 m/s (1.44 km/h)
    // and no drive force at all, so it never works against the engine when pulling away.
    drive::WheelOrders orders{.tractive = driveForce,
                              .drivenWheels = axles.driven,
                              .brake = {.pedal = drive::PedalBrakeForce(tuning, in.brake)},
                              .holdStill = std::abs(fwd) < 0.4f && driveForce == 0};
    const float hand = drive::HandbrakeForce(tuning, in.handbrake, axles.handbrakes);
    StepWheels(n, orders, esp, hand, totalLoad, fwd, dt);

    // Air drag, which Bullet does not model.
    if (const float drag = drive::AirDrag(tuning, vel.length2()); drag != 0)
        chassis.applyCentralForce(-vel.normalized() * drag);
    if (in.throttle > 0 || std::abs(in.steer) > 0) chassis.activate(true);
}

// The engine's speed and the gearbox's step; the drive force at the wheels. The gear read
// before the gearbox's step sets the ratio; the box's state after it, the drive.
float VehicleController::EngineDrive(float fwd, const drive::AxleLayout& axles, float dt) {
    const int gear = gearbox_.currentGear();
    drive::Drivetrain train{.running = engineRunning_,
                            .engaged = gearbox_.Engaged(),
                            .gear = gear,
                            .ratio = drive::GearRatio(tuning, gear),
                            .rpm = rpm_,
                            .throttle = throttle_,
                            .speed = fwd,
                            .axles = axles};
    // `train` carries the previous step's rpm in, and the new value decides the gearbox's shifts
    // on the next line.
    rpm_ = drive::EngineRpm(tuning, train, dt);
    gearbox_.Update(dt, rpm_, tuning.shiftUpRpm, tuning.shiftDownRpm, speedKmh_, throttle_);
    // Both are read again after the gearbox's step; otherwise a change of its state would reach
    // the drive force one step late.
    train.engaged = gearbox_.Engaged();
    train.rpm = rpm_;
    return drive::TractiveForce(tuning, train);
}

// Loads of the last step carry this step's brakes and grip; their sum.
float VehicleController::ReadWheelLoads(size_t n) {
    btRaycastVehicle& v = *impl_->vehicle;
    float totalLoad = 0;
    for (size_t i = 0; i < n; ++i) {
        const btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
        auto& s = impl_->state[i];
        // A wheel off the ground counts as unloaded, and a negative spring force is held at 0, so
        // no wheel can reduce the total.
        s.load = info.m_raycastInfo.m_isInContact ? std::max(0.f, info.m_wheelsSuspensionForce) : 0.f;
        totalLoad += s.load;
    }
    return totalLoad;
}

// Applies the shared orders wheel by wheel. `driven`, `brake.esp` and `brake.hand` are overwritten
// on each pass, so nothing of one wheel's values leaks into the next; the other orders stay as
// Drive set them.
void VehicleController::StepWheels(size_t n, drive::WheelOrders& orders, const drive::StabilityCorrection& esp,
                                   float hand, float totalLoad, float fwd, float dt) {
    btRaycastVehicle& v = *impl_->vehicle;
    for (size_t i = 0; i < n; ++i) {
        const WheelSetup& w = wheels[i];
        auto& s = impl_->state[i];
        const int wi = static_cast<int>(i);
        btWheelInfo& info = v.getWheelInfo(wi);
        orders.driven = w.drive;
        // Stability control picks single wheels by corner: z above 0 is the front, x above 0 the
        // right side.
        orders.brake.esp = esp.BrakeOn(w.position.z > 0, w.position.x > 0, tuning.gripPeak, s.load);
        orders.brake.hand = w.handbrake ? hand : 0.f;
        // The lock state and Bullet's skid value both come from the previous step, so each
        // decision answers what the wheel last did.
        const drive::WheelStep step = drive::StepWheel(tuning, ABS, TCS, orders,
                                                       {.load = s.load,
                                                        .totalLoad = totalLoad,
                                                        .speed = fwd,
                                                        .locked = s.locked,
                                                        .skid = info.m_skidInfo});
        s.locked = step.locked;
        s.spinning = step.spinning;
        s.slip = step.slip;
        v.applyEngineForce(step.engineForce, wi);
        // Bullet takes the brake as an impulse per step but the engine force as a force, so only
        // the brake is multiplied by the step: 10000 N over 0.02 s is 200 N s.
        v.setBrake(step.brake * dt, wi);
        // Set on each step, so a wheel regains its peak grip in the step it stops being locked.
        info.m_frictionSlip = s.locked ? tuning.gripSlide : tuning.gripPeak;
        if (w.steer) v.setSteeringValue(drive::Radians(steerAngle_), wi);
        // Roll angle from the road speed: 10 m/s on a 0.5 m wheel for 0.02 s adds 0.4 rad. A
        // locked wheel keeps its angle, and the radius floor avoids a division by zero.
        s.spin += fwd / std::max(w.radius, 0.05f) * dt * (s.locked ? 0.f : 1.f);
    }
}

void VehicleController::Update() {
    indicators_.Update(engine::Time::deltaTime());
}

void VehicleController::LateUpdate() {
    PlaceWheelModels();
}

// Poses the visible wheels from Bullet's springs and the stored angles. It only reads the
// simulation's results, so running it several times between two fixed steps changes nothing in the
// physics.
void VehicleController::PlaceWheelModels() {
    if (!impl_->vehicle || !impl_->chassis) return;
    btRaycastVehicle& v = *impl_->vehicle;
    const engine::Quaternion body = transform().rotation();
    for (size_t i = 0; i < wheels.size() && static_cast<int>(i) < v.getNumWheels(); ++i) {
        engine::GameObject* wheel = wheels[i].wheel.Get();
        if (!wheel) continue;
        // Bullet's wheel transform update clears the contact flags the next step reads: keep them.
        btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
        const btWheelInfo::RaycastInfo saved = info.m_raycastInfo;
        v.updateWheelTransform(static_cast<int>(i), false);
        const btVector3 p = info.m_raycastInfo.m_hardPointWS +
                            info.m_raycastInfo.m_wheelDirectionWS * saved.m_suspensionLength;
        info.m_raycastInfo = saved;
        const auto& s = impl_->state[i];
        // Flips the camber's sign on the right side, so one angle tilts both wheels of an axle as
        // mirror images.
        const float side = wheels[i].position.x > 0 ? -1.f : 1.f;
        // The rightmost rotation acts first: the wheel rolls about its own axle, then leans, then
        // steers. In another order the roll would swing the camber and steering axes round with
        // it.
        const engine::Quaternion local =
            glm::angleAxis(drive::Radians(wheels[i].steer ? steerAngle_ : 0.f), engine::kUp) *
            glm::angleAxis(drive::Radians(s.camber * side), engine::kForward) *
            glm::angleAxis(s.spin, engine::kRight);
        wheel->transform().SetPositionAndRotation({p.x(), p.y(), p.z()}, body * local);
        if (engine::GameObject* caliper = wheels[i].caliper.Get()) {
            // As a child of the wheel the caliper inherits its roll. Turning position and rotation
            // back by the same angle leaves it with the steering and camber alone.
            const engine::Quaternion unspin = glm::angleAxis(-s.spin, engine::kRight);
            caliper->transform().SetLocalPosition(unspin * wheels[i].caliperPosition);
            caliper->transform().SetLocalRotation(unspin * wheels[i].caliperRotation);
        }
    }
}

// An unknown template is refused before anything is touched. After that the result is true even if
// single wheels were skipped for want of an object or a copy.
bool VehicleController::ChangeWheels(const std::string& wheelTemplate, bool adaptRadius) {
    if (wheelTemplate.empty() || !engine::Resources::Has(wheelTemplate)) return false;
    impl_->state.resize(wheels.size());
    std::vector<engine::GameObject*> copies;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelSetup& w = wheels[i];
        engine::GameObject* wheel = w.wheel.Get();
        if (!wheel) continue;
        if (engine::GameObject* caliper = w.caliper.Get()) engine::GameObject::Destroy(caliper);
        w.caliper.Reset();
        if (engine::GameObject* old = w.model.Get()) {
            // Copies made here go; the authored model is only hidden.
            if (impl_->state[i].copyModel)
                engine::GameObject::Destroy(old);
            else
                old->SetActive(false);
        }
        engine::GameObject* copy = engine::GameObject::Instantiate(
            wheelTemplate, wheel->transform().position(), wheel->transform().rotation(), &wheel->transform());
        if (!copy) continue;
        copy->transform().SetLocalPosition({0, 0, 0});
        // Mirrored on the right-hand side: the same model turned round to face outward.
        copy->transform().SetLocalRotation(w.position.x > 0 ? engine::Euler(0, 180, 0)
                                                            : engine::Quaternion(1, 0, 0, 0));
        w.model = copy;
        // Marks the model so that the next change destroys it instead of hiding it.
        impl_->state[i].copyModel = true;
        if (adaptRadius)
            if (auto* info = copy->GetComponent<WheelModel>(); info && info->radius > 0.05f) {
                // Stored in the setup for later builds and also written into the live vehicle, so
                // the new radius counts without a rebuild.
                w.radius = info->radius;
                if (impl_->vehicle && static_cast<int>(i) < impl_->vehicle->getNumWheels())
                    impl_->vehicle->getWheelInfo(static_cast<int>(i)).m_wheelsRadius = info->radius;
            }
        copies.push_back(copy);
    }
    PlayerVehicles::NotifyWheelsChanged(*this, copies);
    return true;
}

// Ignores a bad index, a missing wheel object or a null caliper.
void VehicleController::SetCaliper(int i, engine::GameObject* caliper) {
    if (i < 0 || static_cast<size_t>(i) >= wheels.size()) return;
    WheelSetup& w = wheels[static_cast<size_t>(i)];
    engine::GameObject* wheel = w.wheel.Get();
    if (!wheel || !caliper) return;
    caliper->transform().SetParent(&wheel->transform(), true);
    w.caliper = caliper;
    w.caliperPosition = caliper->transform().localPosition();
    // Its pose on the unturned wheel: take the spin the wheel has now back out.
    impl_->state.resize(wheels.size());
    // PlaceWheelModels turns the stored pose back by the spin, so the spin is added here. On a
    // wheel that has rolled 90 degrees, the pose is stored turned by +90 and shown turned by -90,
    // which leaves the caliper where it was attached.
    const engine::Quaternion spin = glm::angleAxis(impl_->state[static_cast<size_t>(i)].spin, engine::kRight);
    w.caliperPosition = spin * caliper->transform().localPosition();
    w.caliperRotation = spin * caliper->transform().localRotation();
}

// Wheels with z above 0 are the front. The angle is held to 30 degrees either way and goes only
// into the stored state, so it shows on the models at their next placing.
void VehicleController::SetFrontCambers(float degrees) {
    impl_->state.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].position.z > 0) impl_->state[i].camber = std::clamp(degrees, -30.f, 30.f);
}

// Takes z of 0 and below, so each wheel belongs to exactly one of the two setters.
void VehicleController::SetRearCambers(float degrees) {
    impl_->state.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].position.z <= 0) impl_->state[i].camber = std::clamp(degrees, -30.f, 30.f);
}

// The authored tuning is saved on the first call only, and each call starts from that copy. Level
// 4 followed by level 6 therefore gives level 6, not 10. Direct edits to `tuning` made after the
// first call are overwritten by the next one.
void VehicleController::ApplyUpgrades(const UpgradeLevels& levels) {
    if (!authored_) authored_ = std::make_unique<VehicleTuning>(tuning);
    upgrades_ = levels;
    tuning = Upgraded(*authored_, levels);
    // Springs and tyres live in the Bullet vehicle: rebuild it on the next step.
    DropVehicle();
}

// The target is remembered even without a vehicle, and EnsureVehicle applies it after a build.
// With the default tuning, 0 gives a rest length of 0.475 m, 0.5 gives 0.35 m and 1 gives 0.225 m,
// less any lowering.
void VehicleController::SetAllSuspensionsTargetPos(float target) {
    // NaN would pass through the clamp and spread from the springs into the whole body.
    if (std::isnan(target)) return;
    suspensionTarget_ = std::clamp(target, 0.f, 1.f);
    if (!impl_->vehicle) return;
    // 0.5 is the authored ride height; the range spans half the travel either way.
    const float rest = tuning.suspensionRestLength + (0.5f - suspensionTarget_) * tuning.suspensionTravel -
                       tuning.rideLowering;
    for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i)
        impl_->vehicle->getWheelInfo(i).m_suspensionRestLength1 = std::max(0.05f, rest);
    // A sleeping chassis would not move to its new height.
    if (impl_->chassis) impl_->chassis->activate(true);
}

}  // namespace vehicle
