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
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleRaycaster.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelModel.h"

namespace vehicle {

namespace {
constexpr float kG = 9.81f;
constexpr float kPi = 3.14159265f;
float Rad(float deg) {
    return deg * kPi / 180.f;
}
btVector3 Bt(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

// Share of peak torque by engine speed: full from 1100 to 1700 rpm.
float TorqueCurve(float rpm, float idle, float max) {
    if (rpm >= max) return 0;
    if (rpm < 1100) return engine::Lerp(0.7f, 1.f, engine::InverseLerp(idle, 1100, rpm));
    if (rpm <= 1700) return 1;
    return engine::Lerp(1.f, 0.8f, engine::InverseLerp(1700, max, rpm));
}
}  // namespace

struct VehicleController::Impl {
    engine::PhysicsWorld* world = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    struct WheelState {
        bool locked = false;
        bool spinning = false;
        float slip = 0;
        float spin = 0;  // visual roll angle, radians
        float camber = 0;
        bool copyModel = false;  // the model is a copy this package made
    };
    std::vector<WheelState> state;
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()), gearbox_(6, 0.5f) {}

VehicleController::~VehicleController() {
    DropVehicle();
}

float VehicleController::speed() const {
    return VehicleSettings::Instance().FromKmh(speedKmh_);
}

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

float VehicleController::WheelSlip(int w) const {
    if (w < 0 || static_cast<size_t>(w) >= impl_->state.size()) return 0;
    return impl_->state[static_cast<size_t>(w)].slip;
}

bool VehicleController::WheelLocked(int w) const {
    if (w < 0 || static_cast<size_t>(w) >= impl_->state.size()) return false;
    return impl_->state[static_cast<size_t>(w)].locked;
}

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

void VehicleController::DropVehicle() {
    if (!impl_ || !impl_->vehicle) return;
    if (impl_->world && impl_->chassis) impl_->world->DetachAction(impl_->vehicle.get());
    impl_->vehicle.reset();
    impl_->raycaster.reset();
    impl_->chassis = nullptr;
}

bool VehicleController::EnsureVehicle() {
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) return false;
    if (body->mass() != tuning.mass) body->SetMass(tuning.mass);
    if (body->centerOfMass() != tuning.centerOfMass) body->SetCenterOfMass(tuning.centerOfMass);
    btRigidBody* chassis = body->NativeBody();
    if (!chassis) return false;
    if (impl_->vehicle && impl_->chassis == chassis) return true;
    DropVehicle();
    auto* world = engine::Runtime::Current().GetSystem<engine::PhysicsWorld>();
    if (!world) return false;
    impl_->world = world;
    impl_->chassis = chassis;
    chassis->setActivationState(DISABLE_DEACTIVATION);
    impl_->raycaster = std::make_unique<VehicleRaycaster>(world->NativeWorld(), chassis);
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = tuning.suspensionStiffness;
    t.m_suspensionCompression = tuning.suspensionDampingCompress;
    t.m_suspensionDamping = tuning.suspensionDampingRelax;
    t.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100;
    t.m_frictionSlip = tuning.gripPeak;
    // Bullet's default cap (6000 N) is a fraction of what one bus wheel carries.
    t.m_maxSuspensionForce = tuning.mass * kG * 2;
    impl_->vehicle = std::make_unique<btRaycastVehicle>(t, chassis, impl_->raycaster.get());
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& w : wheels) {
        const engine::Vector3 cs =
            w.position - tuning.centerOfMass + engine::Vector3(0, tuning.suspensionRestLength, 0);
        btWheelInfo& info = impl_->vehicle->addWheel(Bt(cs), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     tuning.suspensionRestLength, w.radius, t, w.steer);
        info.m_rollInfluence = tuning.rollInfluence;
    }
    impl_->state.resize(wheels.size());
    SetAllSuspensionsTargetPos(suspensionTarget_);
    world->AttachAction(*body, impl_->vehicle.get(), [this] {
        // The body left the world: the vehicle goes with it and is rebuilt on the next step.
        impl_->vehicle.reset();
        impl_->raycaster.reset();
        impl_->chassis = nullptr;
    });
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

void VehicleController::Drive(float dt) {
    btRaycastVehicle& v = *impl_->vehicle;
    btRigidBody& chassis = *impl_->chassis;
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 forward = basis * btVector3(0, 0, 1);
    const btVector3 right = basis * btVector3(1, 0, 0);
    const btVector3 up = basis * btVector3(0, 1, 0);
    const btVector3 vel = chassis.getLinearVelocity();
    const float fwd = vel.dot(forward);
    const float lat = vel.dot(right);
    const float yawRate = chassis.getAngularVelocity().dot(up);
    speedKmh_ = fwd * 3.6f;
    const float absSpeed = std::abs(fwd);
    const size_t n = wheels.size();
    auto& st = impl_->state;
    st.resize(n);

    const float steerIn = std::clamp(input_.steer, -1.f, 1.f);
    const float throttleIn = std::clamp(input_.throttle, -1.f, 1.f);
    float brakeIn = std::clamp(input_.brake, 0.f, 1.f);
    const float handIn = std::clamp(input_.handbrake, 0.f, 1.f);
    // Cruise above its target eases off with a gentle brake.
    if (throttleIn < 0) brakeIn = std::max(brakeIn, -throttleIn * 0.25f);
    const float pedal = std::max(0.f, throttleIn);
    const float rate = pedal > throttle_ ? tuning.throttleResponse : 3.f;
    throttle_ = engine::MoveTowards(throttle_, pedal, rate * dt);

    // Engine speed follows the driven wheels through the engaged gear; the clutch slips below idle.
    const int gear = gearbox_.currentGear();
    const auto& ratios = tuning.gearRatios;
    float ratio = tuning.reverseRatio;
    if (gear >= 0)
        ratio = ratios.empty() ? 1.f : ratios[std::min(static_cast<size_t>(gear), ratios.size() - 1)];
    float driveRadius = 0.5f;
    int driven = 0;
    for (const WheelSetup& w : wheels)
        if (w.drive) {
            driveRadius = w.radius;
            ++driven;
        }
    const float wheelRpm = absSpeed / std::max(driveRadius, 0.05f) * 60.f / (2 * kPi);
    if (!engineRunning_)
        rpm_ = 0;
    else if (gearbox_.Engaged())
        rpm_ = std::max(tuning.idleRpm, wheelRpm * ratio * tuning.finalDrive);
    else
        rpm_ = engine::MoveTowards(rpm_, tuning.idleRpm + throttle_ * (tuning.maxRpm - tuning.idleRpm) * 0.7f,
                                   3000 * dt);
    gearbox_.Update(dt, rpm_, tuning.shiftUpRpm, tuning.shiftDownRpm, speedKmh_, throttle_);

    float driveForce = 0;
    if (engineRunning_ && gearbox_.Engaged() && throttle_ > 0 && driven > 0) {
        const float torque =
            tuning.maxEngineTorque * TorqueCurve(rpm_, tuning.idleRpm, tuning.maxRpm) * throttle_;
        driveForce = torque * ratio * tuning.finalDrive * tuning.drivetrainEfficiency / driveRadius;
        if (gear >= 0) {
            driveForce *= std::clamp((tuning.maxSpeedKmh - speedKmh_) / 3.f, 0.f, 1.f);
        } else {
            driveForce *= std::clamp((tuning.maxReverseKmh + speedKmh_) / 3.f, 0.f, 1.f);
            driveForce = -driveForce;
        }
    }

    // Loads of the last step, and what the road can take at each wheel.
    std::vector<float> load(n, 0.f);
    float totalLoad = 0;
    for (size_t i = 0; i < n && static_cast<int>(i) < v.getNumWheels(); ++i) {
        const btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
        load[i] = info.m_raycastInfo.m_isInContact ? std::max(0.f, info.m_wheelsSuspensionForce) : 0.f;
        totalLoad += load[i];
    }

    // Stability control: brake one wheel against yaw the steering does not ask for.
    std::vector<float> espBrake(n, 0.f);
    float wheelbase = 0;
    {
        float front = -1e9f, rear = 1e9f;
        for (const WheelSetup& w : wheels) {
            front = std::max(front, w.position.z);
            rear = std::min(rear, w.position.z);
        }
        wheelbase = n ? std::max(1.f, front - rear) : 1.f;
    }
    if (ESP && absSpeed > 5 && totalLoad > 0) {
        float wanted = fwd * std::tan(Rad(steerAngle_)) / wheelbase;
        const float limit = tuning.gripPeak * kG / absSpeed;
        wanted = std::clamp(wanted, -limit, limit);
        const float err = yawRate - wanted;
        if (std::abs(err) > 0.05f) {
            const bool oversteer = std::abs(yawRate) > std::abs(wanted);
            const bool turningRight = (oversteer ? yawRate : wanted) > 0;
            for (size_t i = 0; i < n; ++i) {
                const bool isFront = wheels[i].position.z > 0;
                const bool isRight = wheels[i].position.x > 0;
                // Oversteer: the outer front wheel; understeer: the inner rear wheel.
                const bool pick =
                    oversteer ? (isFront && isRight != turningRight) : (!isFront && isRight == turningRight);
                if (pick) espBrake[i] = std::min(std::abs(err) * 2.f, 0.6f) * tuning.gripPeak * load[i];
            }
            driveForce *= 1.f - std::clamp(std::abs(err), 0.f, 0.5f);
        }
    }

    // Steering: full lock at walking pace, less with speed; the helper counter-steers a slide.
    const float speedShare = std::clamp(absSpeed * 3.6f / std::max(tuning.maxSpeedKmh, 1.f), 0.f, 1.f);
    float targetAngle = steerIn * engine::Lerp(tuning.maxSteerAngle, tuning.highSpeedSteerAngle, speedShare);
    if (steeringHelper && absSpeed > 3) {
        const float slide = std::atan2(lat, absSpeed) * 180.f / kPi;
        targetAngle += std::clamp(slide * 0.6f, -10.f, 10.f);
    }
    targetAngle = std::clamp(targetAngle, -tuning.maxSteerAngle, tuning.maxSteerAngle);
    steerAngle_ = engine::MoveTowards(steerAngle_, targetAngle, tuning.steerRate * dt);

    const float brakeTotal = brakeIn * tuning.brakeCapacity * tuning.gripPeak * tuning.mass * kG;
    int handWheels = 0;
    for (const WheelSetup& w : wheels) handWheels += w.handbrake ? 1 : 0;
    const bool atRest = absSpeed < 0.4f;
    for (size_t i = 0; i < n && static_cast<int>(i) < v.getNumWheels(); ++i) {
        const WheelSetup& w = wheels[i];
        auto& s = st[i];
        const float grip = tuning.gripPeak * load[i];
        const float slideGrip = tuning.gripSlide * load[i];
        float demand = totalLoad > 0 ? brakeTotal * load[i] / totalLoad : 0.f;
        demand += espBrake[i];
        float hand = (w.handbrake && handWheels) ? handIn * tuning.handbrakeForce / handWheels : 0.f;
        if (ABS && absSpeed > 1) demand = std::min(demand, 0.95f * grip);  // pressure released before lock
        const float total = demand + hand;
        // A wheel braked past its grip locks and slides, with less grip, until released.
        if (absSpeed < 0.3f || total < slideGrip * 0.9f)
            s.locked = false;
        else if (total > grip && absSpeed > 0.5f)
            s.locked = true;
        float brakeForce = s.locked ? slideGrip : total;

        float engineForce = 0;
        s.spinning = false;
        if (w.drive && driveForce != 0 && total <= 0) {
            engineForce = driveForce / driven;
            if (std::abs(engineForce) > grip) {
                if (TCS)
                    engineForce =
                        std::copysign(0.95f * grip, engineForce);  // power cut before the wheel spins
                else {
                    s.spinning = true;
                    engineForce = std::copysign(slideGrip, engineForce);
                }
            }
            const float skid = v.getWheelInfo(static_cast<int>(i)).m_skidInfo;
            if (TCS && skid < 0.9f) engineForce *= skid;
            // Rolling resistance of the whole bus rides on the driven wheels while they pull.
            if (absSpeed > 0.5f)
                engineForce -= std::copysign(tuning.rollingResistance * totalLoad / driven, fwd);
        }
        // Rolling resistance, and a firm hold once the bus has stopped with no drive.
        brakeForce += tuning.rollingResistance * load[i];
        if (atRest && driveForce == 0) brakeForce = std::max(brakeForce, 0.3f * load[i]);
        v.applyEngineForce(engineForce, static_cast<int>(i));
        v.setBrake(engineForce != 0 ? 0.f : brakeForce * dt, static_cast<int>(i));
        v.getWheelInfo(static_cast<int>(i)).m_frictionSlip = s.locked ? tuning.gripSlide : tuning.gripPeak;
        if (w.steer) v.setSteeringValue(Rad(steerAngle_), static_cast<int>(i));
        const float skid = v.getWheelInfo(static_cast<int>(i)).m_skidInfo;
        float slip = 0;
        if (load[i] > 0) {
            if (s.locked || s.spinning) slip = 1;
            if (absSpeed > 1) slip = std::max(slip, 1.f - skid);
        }
        s.slip = slip;
        s.spin += fwd / std::max(w.radius, 0.05f) * dt * (s.locked ? 0.f : 1.f);
    }

    // Air drag, which Bullet does not model.
    const float speed2 = vel.length2();
    if (speed2 > 0.01f)
        chassis.applyCentralForce(-vel.normalized() * (0.5f * 1.2f * tuning.dragArea * speed2));
    if (pedal > 0 || std::abs(steerIn) > 0) chassis.activate(true);
}

void VehicleController::Update() {
    indicators_.Update(engine::Time::deltaTime());
}

void VehicleController::LateUpdate() {
    PlaceWheelModels();
}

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
        const float side = wheels[i].position.x > 0 ? -1.f : 1.f;
        const engine::Quaternion local =
            glm::angleAxis(Rad(wheels[i].steer ? steerAngle_ : 0.f), engine::kUp) *
            glm::angleAxis(Rad(s.camber * side), engine::kForward) * glm::angleAxis(s.spin, engine::kRight);
        wheel->transform().SetPositionAndRotation({p.x(), p.y(), p.z()}, body * local);
        if (engine::GameObject* caliper = wheels[i].caliper.Get()) {
            const engine::Quaternion unspin = glm::angleAxis(-s.spin, engine::kRight);
            caliper->transform().SetLocalPosition(unspin * wheels[i].caliperPosition);
            caliper->transform().SetLocalRotation(unspin * wheels[i].caliperRotation);
        }
    }
}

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
        impl_->state[i].copyModel = true;
        if (adaptRadius)
            if (auto* info = copy->GetComponent<WheelModel>(); info && info->radius > 0.05f) {
                w.radius = info->radius;
                if (impl_->vehicle && static_cast<int>(i) < impl_->vehicle->getNumWheels())
                    impl_->vehicle->getWheelInfo(static_cast<int>(i)).m_wheelsRadius = info->radius;
            }
        copies.push_back(copy);
    }
    PlayerVehicles::NotifyWheelsChanged(*this, copies);
    return true;
}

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
    const engine::Quaternion spin = glm::angleAxis(impl_->state[static_cast<size_t>(i)].spin, engine::kRight);
    w.caliperPosition = spin * caliper->transform().localPosition();
    w.caliperRotation = spin * caliper->transform().localRotation();
}

void VehicleController::SetFrontCambers(float degrees) {
    impl_->state.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].position.z > 0) impl_->state[i].camber = std::clamp(degrees, -30.f, 30.f);
}

void VehicleController::SetRearCambers(float degrees) {
    impl_->state.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].position.z <= 0) impl_->state[i].camber = std::clamp(degrees, -30.f, 30.f);
}

void VehicleController::ApplyUpgrades(const UpgradeLevels& levels) {
    if (!authored_) authored_ = std::make_unique<VehicleTuning>(tuning);
    upgrades_ = levels;
    tuning = Upgraded(*authored_, levels);
    // Springs and tyres live in the Bullet vehicle: rebuild it on the next step.
    DropVehicle();
}

void VehicleController::SetAllSuspensionsTargetPos(float target) {
    if (std::isnan(target)) return;
    suspensionTarget_ = std::clamp(target, 0.f, 1.f);
    if (!impl_->vehicle) return;
    // 0.5 is the authored ride height; the range spans half the travel either way.
    const float rest = tuning.suspensionRestLength + (0.5f - suspensionTarget_) * tuning.suspensionTravel -
                       tuning.rideLowering;
    for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i)
        impl_->vehicle->getWheelInfo(i).m_suspensionRestLength1 = std::max(0.05f, rest);
    if (impl_->chassis) impl_->chassis->activate(true);
}

}  // namespace vehicle
