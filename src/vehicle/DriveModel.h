// The bus's driving rules as plain functions: readings and tuning in, forces and states out,
// nothing of the physics engine inside. VehicleController::Drive reads the raycast vehicle, runs
// these in order each physics step and hands the results back, so every rule (the engine and
// its governor, the stability control, the steering helper, anti-lock brakes and traction
// control per wheel, rolling resistance, air drag) can be checked on its own.
// Units: forces in N, speeds in m/s (km/h where the name says so), angles in degrees.
#pragma once

#include <vector>

#include "vehicle/DriveInput.h"

namespace vehicle {

struct VehicleTuning;
struct WheelSetup;

namespace drive {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;
float Radians(float degrees);

// The controls' input held to its ranges. Throttle below zero (cruise above its target) is
// no drive and a gentle brake.
struct Pedals {
    float steer = 0;      // -1 (left) .. 1 (right)
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1
    float handbrake = 0;  // 0..1
};
Pedals ReadPedals(const DriveInput& in);

// The engine's throttle follows the pedal: up at `response` per second (a bus pulls away
// smoothly), down at 3 per second.
float FollowThrottle(float throttle, float pedal, float response, float dt);

// What the drive needs of the wheel set.
struct AxleLayout {
    int driven = 0;            // wheels the engine drives
    float driveRadius = 0.5f;  // their radius, m
    int handbrakes = 0;        // wheels the handbrake holds
    float wheelbase = 1;       // front to rear axle, m (at least 1)
};
AxleLayout LayoutOf(const std::vector<WheelSetup>& wheels);

// The gearbox's ratio for `gear` (-1 reverse, 0 first ..; past the table, its top gear),
// without the final drive. An empty table is a direct drive.
float GearRatio(const VehicleTuning& t, int gear);

// Share of the peak torque by engine speed: 0.7 at idle, full from 1100 to 1700 rpm, 0.8
// just below the limit, none at it.
float TorqueShare(float rpm, float idleRpm, float maxRpm);

// The engine and gearbox as one step sees them.
struct Drivetrain {
    bool running = false;
    bool engaged = false;  // the gearbox passes drive
    int gear = 0;          // -1 reverse
    float ratio = 1;       // of that gear
    float rpm = 0;
    float throttle = 0;
    float speed = 0;  // forward, m/s, negative when reversing
    AxleLayout axles{};
};

// Engine speed (from the last step's `rpm`) follows the driven wheels through the engaged gear
// (the clutch slips below idle); out of gear it revs freely towards the throttle's share of its
// range.
float EngineRpm(const VehicleTuning& t, const Drivetrain& d, float dt);

// The force all driven wheels put on the road together: engine torque through the gear, the
// final drive and the drivetrain's losses; negative in reverse. The governor fades it over the
// last 3 km/h before the top (or top reverse) speed.
float TractiveForce(const VehicleTuning& t, const Drivetrain& d);

// Stability control: when the bus yaws more than its steering asks (oversteer) it brakes the
// outer front wheel, when less (understeer) the inner rear one, and it eases the drive.
// Off, below 5 m/s, with no wheel on the ground or within 0.05 rad/s of the asked yaw it does
// nothing.
struct YawReading {
    bool enabled = false;
    float speed = 0;       // forward, m/s
    float yawRate = 0;     // rad/s, positive turning right
    float steerAngle = 0;  // at the wheels, degrees, positive right
    float wheelbase = 1;
    bool onGround = false;
};
struct StabilityCorrection {
    bool active = false;
    bool front = false, right = false;  // the wheel it brakes
    float brakeShare = 0;               // of that wheel's peak grip
    float driveScale = 1;               // on the tractive force
    bool Brakes(bool isFront, bool isRight) const { return active && front == isFront && right == isRight; }
    // Its brake on a wheel carrying `load` on tyres of peak grip `gripPeak`, N.
    float BrakeOn(bool isFront, bool isRight, float gripPeak, float load) const {
        return Brakes(isFront, isRight) ? brakeShare * gripPeak * load : 0.f;
    }
};
StabilityCorrection StabilityControl(const VehicleTuning& t, const YawReading& r);

// The wheels' steering target: full lock at walking pace, narrowing to the high-speed angle at
// the governed speed; the helper counter-steers a sideways slide by up to 10 degrees.
struct SteerReading {
    float steer = 0;         // -1..1
    float speed = 0;         // forward, m/s
    float lateralSpeed = 0;  // m/s, positive to the right
    bool helper = false;
};
float SteerTarget(const VehicleTuning& t, const SteerReading& r);

// The pedal brake of the whole bus against the tyres' grip, N, before it is shared by load.
float PedalBrakeForce(const VehicleTuning& t, float brake);
// One handbrake wheel's share of the handbrake, N.
float HandbrakeForce(const VehicleTuning& t, float handbrake, int handbrakeWheels);

// One wheel in the last step.
struct WheelReading {
    float load = 0;       // N on the road
    float totalLoad = 0;  // N on all wheels
    float speed = 0;      // forward speed of the bus, m/s
    bool locked = false;
    float skid = 1;  // the tyre's grip reading: 1 gripping .. 0 sliding
};

// A wheel's brake. Anti-lock brakes (above 1 m/s) release the pressure just below the
// tyre's grip; a wheel braked past its grip locks and slides with the lower sliding grip
// until the brake drops well below that or the bus stops.
struct BrakeRequest {
    float pedal = 0;  // the whole bus's pedal brake (PedalBrakeForce), shared by load
    float esp = 0;    // stability control on this wheel
    float hand = 0;   // handbrake on this wheel
};
struct WheelBrake {
    float applied = 0;  // what the wheel is asked for after the anti-lock rule
    float force = 0;    // what it brakes with
    bool locked = false;
};
WheelBrake BrakeWheel(const VehicleTuning& t, bool antiLock, const BrakeRequest& r, const WheelReading& w);

// A driven wheel's share of the tractive force while no brake acts on it. More than the tyre
// can take spins it (on sliding grip); traction control instead cuts the force just below the
// grip and follows the tyre's grip reading. The bus's rolling resistance rides on the wheels
// that pull.
struct WheelPull {
    float force = 0;
    bool spinning = false;
};
WheelPull PullWheel(const VehicleTuning& t, bool tractionControl, float tractiveForce, int drivenWheels,
                    float brakeApplied, const WheelReading& w);

// A wheel's brake with its rolling resistance, and a firm hold once the bus stands with no drive.
float RestingBrake(const VehicleTuning& t, float brake, float load, bool holdStill);

// How much a wheel slides, 0 gripping .. 1 sliding (locked, spinning or skidding).
float WheelSlip(float load, bool locked, bool spinning, float speed, float skid);

// One wheel's step: its brake, its share of the drive, and what it reads. A wheel the engine
// pulls carries no brake (its rolling resistance rides in the pull).
struct WheelOrders {
    bool driven = false;  // the engine drives this wheel
    float tractive = 0;   // the whole bus's tractive force
    int drivenWheels = 0;
    BrakeRequest brake{};
    bool holdStill = false;  // the bus stands with no drive
};
struct WheelStep {
    float engineForce = 0;
    float brake = 0;  // N
    bool locked = false, spinning = false;
    float slip = 0;
};
WheelStep StepWheel(const VehicleTuning& t, bool antiLock, bool tractionControl, const WheelOrders& o,
                    const WheelReading& w);

// Air drag against the motion, N, from the speed squared; none at a crawl.
float AirDrag(const VehicleTuning& t, float speedSquared);

}  // namespace drive
}  // namespace vehicle
