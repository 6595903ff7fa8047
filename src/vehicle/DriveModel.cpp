/*
 * Turns control input and tuning into wheel forces with functions that keep no state of their own:
 * what carries over between steps, such as throttle, rpm or a wheel's lock, comes in as an
 * argument and goes back in a result. EngineRpm and TractiveForce work out the drive of the whole
 * vehicle, which PullWheel divides among the driven wheels. StepWheel joins the wheel rules, brake
 * first, because the brake demand decides whether the wheel may pull.
 */
#include "vehicle/DriveModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "vehicle/VehicleController.h"

namespace vehicle::drive {

float Radians(float degrees) {
    return degrees * kPi / 180.f;
}

Pedals ReadPedals(const DriveInput& in) {
    Pedals p;
    p.steer = std::clamp(in.steer, -1.f, 1.f);
    const float throttle = std::clamp(in.throttle, -1.f, 1.f);
    p.brake = std::clamp(in.brake, 0.f, 1.f);
    p.handbrake = std::clamp(in.handbrake, 0.f, 1.f);
    // Throttle -1 asks for a brake of 0.25; a harder press on the brake pedal wins.
    if (throttle < 0) p.brake = std::max(p.brake, -throttle * 0.25f);
    p.throttle = std::max(0.f, throttle);
    return p;
}

// At dt 0.02 a released pedal lowers the throttle by at most 0.06 a step.
float FollowThrottle(float throttle, float pedal, float response, float dt) {
    const float rate = pedal > throttle ? response : 3.f;
    return engine::MoveTowards(throttle, pedal, rate * dt);
}

AxleLayout LayoutOf(const std::vector<WheelSetup>& wheels) {
    AxleLayout a;
    // Sentinels that the first wheel at an ordinary position replaces.
    float front = -1e9f, rear = 1e9f;
    for (const WheelSetup& w : wheels) {
        if (w.drive) {
            // The last driven wheel sets the radius for all of them.
            a.driveRadius = w.radius;
            ++a.driven;
        }
        a.handbrakes += w.handbrake ? 1 : 0;
        front = std::max(front, w.position.z);
        rear = std::min(rear, w.position.z);
    }
    a.wheelbase = wheels.empty() ? 1.f : std::max(1.f, front - rear);
    return a;
}

float GearRatio(const VehicleTuning& t, int gear) {
    if (gear < 0) return t.reverseRatio;
    const auto& ratios = t.gearRatios;
    // Gears past the table use its last entry: with six ratios, gear 9 reads index 5.
    return ratios.empty() ? 1.f : ratios[std::min(static_cast<size_t>(gear), ratios.size() - 1)];
}

float TorqueShare(float rpm, float idleRpm, float maxRpm) {
    if (rpm >= maxRpm) return 0;
    // With idle at 600, 850 rpm lies halfway to 1100 and gives a share of 0.85.
    if (rpm < 1100) return engine::Lerp(0.7f, 1.f, engine::InverseLerp(idleRpm, 1100, rpm));
    if (rpm <= 1700) return 1;
    return engine::Lerp(1.f, 0.8f, engine::InverseLerp(1700, maxRpm, rpm));
}

float EngineRpm(const VehicleTuning& t, const Drivetrain& d, float dt) {
    if (!d.running) return 0;
    if (d.engaged) {
        // Road speed over radius is rad/s, then turned into rpm: 10 m/s on a 0.5 m wheel is 20
        // rad/s, about 191 rpm.
        const float wheelRpm = std::abs(d.speed) / std::max(d.axles.driveRadius, 0.05f) * 60.f / (2 * kPi);
        return std::max(t.idleRpm, wheelRpm * d.ratio * t.finalDrive);
    }
    // Out of gear, full throttle aims at 70% of the range above idle, approached by 3000 rpm per
    // second.
    return engine::MoveTowards(d.rpm, t.idleRpm + d.throttle * (t.maxRpm - t.idleRpm) * 0.7f, 3000 * dt);
}

float TractiveForce(const VehicleTuning& t, const Drivetrain& d) {
    if (!d.running || !d.engaged || !(d.throttle > 0) || d.axles.driven <= 0) return 0;
    const float torque = t.maxEngineTorque * TorqueShare(d.rpm, t.idleRpm, t.maxRpm) * d.throttle;
    // A wheel smaller than 5 cm is a modelling slip, not a reason for an endless force.
    const float radius = std::max(d.axles.driveRadius, 0.05f);
    const float force = torque * d.ratio * t.finalDrive * t.drivetrainEfficiency / radius;
    const float kmh = d.speed * 3.6f;
    // With a top speed of 80, 78.5 km/h leaves half the force and 80 or more none.
    if (d.gear >= 0) return force * std::clamp((t.maxSpeedKmh - kmh) / 3.f, 0.f, 1.f);
    // Speed is negative in reverse, hence the sum: a limit of 10 at -8.5 km/h also leaves half.
    return -(force * std::clamp((t.maxReverseKmh + kmh) / 3.f, 0.f, 1.f));
}

StabilityCorrection StabilityControl(const VehicleTuning& t, const YawReading& r) {
    StabilityCorrection c;
    const float speed = std::abs(r.speed);
    if (!r.enabled || !(speed > 5) || !r.onGround) return c;
    // The yaw rate that the steered angle would give at this speed and wheelbase without sliding.
    float wanted = r.speed * std::tan(Radians(r.steerAngle)) / r.wheelbase;
    // The tyres cannot turn the bus faster than this: peak grip 0.8 at 10 m/s allows about 0.78
    // rad/s. The speed test above keeps the divisor over 5.
    const float limit = t.gripPeak * kGravity / speed;
    wanted = std::clamp(wanted, -limit, limit);
    const float err = r.yawRate - wanted;
    if (!(std::abs(err) > 0.05f)) return c;
    const bool oversteer = std::abs(r.yawRate) > std::abs(wanted);
    const bool turningRight = (oversteer ? r.yawRate : wanted) > 0;
    c.active = true;
    // Oversteer: the outer front wheel; understeer: the inner rear wheel.
    c.front = oversteer;
    // Yawing too fast to the right brakes the front left wheel; turning right too little brakes
    // the rear right.
    c.right = oversteer ? !turningRight : turningRight;
    // An error of 0.2 rad/s gives a brake share of 0.4 and leaves 0.8 of the drive.
    c.brakeShare = std::min(std::abs(err) * 2.f, 0.6f);
    c.driveScale = 1.f - std::clamp(std::abs(err), 0.f, 0.5f);
    return c;
}

float SteerTarget(const VehicleTuning& t, const SteerReading& r) {
    const float speed = std::abs(r.speed);
    const float speedShare = std::clamp(speed * 3.6f / std::max(t.maxSpeedKmh, 1.f), 0.f, 1.f);
    float target = r.steer * engine::Lerp(t.maxSteerAngle, t.highSpeedSteerAngle, speedShare);
    if (r.helper && speed > 3) {
        const float slide = std::atan2(r.lateralSpeed, speed) * 180.f / kPi;
        // Steers towards the slide: 1 m/s to the right at 10 m/s forward is 5.7 degrees, adding
        // about 3.4 to the right. The clamp below still holds the sum to normal full lock.
        target += std::clamp(slide * 0.6f, -10.f, 10.f);
    }
    return std::clamp(target, -t.maxSteerAngle, t.maxSteerAngle);
}

float PedalBrakeForce(const VehicleTuning& t, float brake) {
    return brake * t.brakeCapacity * t.gripPeak * t.mass * kGravity;
}

float HandbrakeForce(const VehicleTuning& t, float handbrake, int handbrakeWheels) {
    return handbrakeWheels > 0 ? handbrake * t.handbrakeForce / handbrakeWheels : 0.f;
}

WheelBrake BrakeWheel(const VehicleTuning& t, bool antiLock, const BrakeRequest& r, const WheelReading& w) {
    const float grip = t.gripPeak * w.load;
    const float slideGrip = t.gripSlide * w.load;
    const float speed = std::abs(w.speed);
    // A wheel carrying a fifth of the load takes a fifth of the pedal brake.
    float demand = w.totalLoad > 0 ? r.pedal * w.load / w.totalLoad : 0.f;
    demand += r.esp;
    if (antiLock && speed > 1) demand = std::min(demand, 0.95f * grip);  // released before it locks
    WheelBrake b;
    // The handbrake is added after the anti-lock cap, so it can still lock the wheel.
    b.applied = demand + r.hand;
    b.locked = w.locked;
    // Between the two thresholds the wheel keeps its last state, which stops it flickering. With a
    // load of 10000, peak grip 0.8 and sliding grip 0.6, it locks above 8000 N and frees below
    // 5400 N.
    if (speed < 0.3f || b.applied < slideGrip * 0.9f)
        b.locked = false;
    else if (b.applied > grip && speed > 0.5f)
        b.locked = true;
    b.force = b.locked ? slideGrip : b.applied;
    return b;
}

WheelPull PullWheel(const VehicleTuning& t, bool tractionControl, float tractiveForce, int drivenWheels,
                    float brakeApplied, const WheelReading& w) {
    WheelPull p;
    if (tractiveForce == 0 || drivenWheels <= 0 || !(brakeApplied <= 0)) return p;
    const float grip = t.gripPeak * w.load;
    p.force = tractiveForce / drivenWheels;
    if (std::abs(p.force) > grip) {
        if (tractionControl) {
            // copysign keeps the direction, so reverse drive is cut the same way.
            p.force = std::copysign(0.95f * grip, p.force);  // power cut before the wheel spins
        } else {
            p.spinning = true;
            p.force = std::copysign(t.gripSlide * w.load, p.force);
        }
    }
    if (tractionControl && w.skid < 0.9f) p.force *= w.skid;
    if (std::abs(w.speed) > 0.5f)
        p.force -= std::copysign(t.rollingResistance * w.totalLoad / drivenWheels, w.speed);
    return p;
}

float RestingBrake(const VehicleTuning& t, float brake, float load, bool holdStill) {
    brake += t.rollingResistance * load;
    // At least 0.3 of the wheel's load holds a standing bus.
    if (holdStill) brake = std::max(brake, 0.3f * load);
    return brake;
}

float WheelSlip(float load, bool locked, bool spinning, float speed, float skid) {
    // A wheel in the air reports no slip, even if locked or spinning.
    if (!(load > 0)) return 0;
    float slip = locked || spinning ? 1.f : 0.f;
    if (std::abs(speed) > 1) slip = std::max(slip, 1.f - skid);
    return slip;
}

WheelStep StepWheel(const VehicleTuning& t, bool antiLock, bool tractionControl, const WheelOrders& o,
                    const WheelReading& w) {
    const WheelBrake brake = BrakeWheel(t, antiLock, o.brake, w);
    const WheelPull pull =
        o.driven ? PullWheel(t, tractionControl, o.tractive, o.drivenWheels, brake.applied, w) : WheelPull{};
    WheelStep s;
    s.engineForce = pull.force;
    // PullWheel gives no force while a brake is applied, so no brake demand is lost here.
    s.brake = pull.force != 0 ? 0.f : RestingBrake(t, brake.force, w.load, o.holdStill);
    s.locked = brake.locked;
    s.spinning = pull.spinning;
    s.slip = WheelSlip(w.load, s.locked, s.spinning, w.speed, w.skid);
    return s;
}

float AirDrag(const VehicleTuning& t, float speedSquared) {
    // The limit is on the squared speed, so it stands for 0.1 m/s; the negated test also returns
    // zero for NaN.
    if (!(speedSquared > 0.01f)) return 0;
    return 0.5f * 1.2f * t.dragArea * speedSquared;
}

}  // namespace vehicle::drive
