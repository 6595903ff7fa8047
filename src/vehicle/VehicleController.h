// The player's bus: a Bullet raycast vehicle on the object's RigidBody, tuned with the bus's
// real mass. It turns the driving input into engine force through the gearbox, brakes each
// wheel against its grip (anti-lock brakes keep wheels from locking, traction control keeps
// driven wheels from spinning, stability control brakes single wheels against yaw the
// steering does not ask for, the steering helper counter-steers a sliding bus), adds rolling
// resistance and air drag Bullet does not have, and holds the bus still at rest. The rules
// themselves are the plain functions of DriveModel.h; this class reads and feeds Bullet. It
// offers the readings the game uses (speed in the settings' unit, engine running, gear) and the
// customization operations (wheel models, camber, suspension height).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "vehicle/DriveInput.h"
#include "vehicle/Gearbox.h"
#include "vehicle/IndicatorLights.h"
#include "vehicle/VehicleUpgrades.h"

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace vehicle {

namespace drive {
struct AxleLayout;
struct StabilityCorrection;
struct WheelOrders;
}  // namespace drive

struct VehicleTuning {
    float mass = 12000;                        // kg
    engine::Vector3 centerOfMass{0, 1.0f, 0};  // local, above the road
    float maxEngineTorque = 1250;              // N m
    float idleRpm = 600, maxRpm = 2300;
    float shiftUpRpm = 1900, shiftDownRpm = 950;
    std::vector<float> gearRatios{4.0f, 2.4f, 1.6f, 1.15f, 0.85f, 0.7f};
    float reverseRatio = 4.0f;
    float finalDrive = 4.1f;
    float drivetrainEfficiency = 0.85f;
    float throttleResponse = 1.2f;  // throttle rise per second: a bus pulls away smoothly
    float maxSpeedKmh = 100;        // governor
    float maxReverseKmh = 15;
    float brakeCapacity = 1.2f;    // total brake force as a multiple of weight x grip
    float handbrakeForce = 40000;  // N on the handbrake wheels
    float gripPeak = 0.85f;        // tyre friction before it slides
    float gripSlide = 0.6f;        // of a locked or spinning tyre
    float rollingResistance = 0.012f;
    float dragArea = 5.2f;               // drag coefficient x frontal area, m^2
    float maxSteerAngle = 40;            // degrees, at walking pace
    float highSpeedSteerAngle = 12;      // degrees, at the governed speed
    float steerRate = 90;                // degrees per second at the wheels
    float suspensionRestLength = 0.35f;  // the authored ride height comes from this
    float rideLowering = 0;              // springs this much shorter than authored (upgrades)
    float suspensionTravel = 0.25f;
    float suspensionStiffness = 30;  // per unit of mass, as Bullet takes it
    float suspensionDampingRelax = 4.5f;
    float suspensionDampingCompress = 3.0f;
    float rollInfluence = 0.05f;
    float engineStartDelay = 1.5f;  // seconds from spawn to a running engine
    float shiftDelay = 0.5f;
};

struct WheelSetup {
    std::string name;
    engine::Vector3 position{0, 0, 0};  // wheel centre at rest, vehicle-local
    float radius = 0.5f;
    bool steer = false;
    bool drive = false;
    bool handbrake = false;
    engine::Ref<engine::GameObject> wheel;  // the object the package moves with the wheel
    engine::Ref<engine::GameObject> model;  // its visible model, a child of `wheel`
    // The brake caliper: a child of `wheel` that turns with the steering but not with the
    // wheel's spin; caliperPose is its pose on the unturned wheel.
    engine::Ref<engine::GameObject> caliper;
    engine::Vector3 caliperPosition{0, 0, 0};
    engine::Quaternion caliperRotation{1, 0, 0, 0};
};

class VehicleController : public engine::Component {
public:
    VehicleController();
    ~VehicleController() override;

    VehicleTuning tuning;
    std::vector<WheelSetup> wheels;
    bool isPlayerVehicle = true;  // registers as the active player vehicle on start
    bool autoStartEngine = true;
    bool loadCustomizationAtFirst = true;  // registration hooks apply stored customization
    // Where the driving camera's on-board views sit on this vehicle, vehicle-local: the cab
    // view at the driver's eye, and the side view low beside the left flank, looking ahead
    // along it past the front wheel.
    engine::Vector3 driverEye{-0.7f, 2.4f, 4.8f};
    float cabPitch = 0;  // degrees the cab view looks down, so the dashboard is in sight
    engine::Vector3 sideCameraPosition{-1.6f, 0.7f, 2.2f};

    // Driving aids.
    bool ABS = true;
    bool ESP = true;
    bool TCS = true;
    bool steeringHelper = true;

    void SetInput(const DriveInput& in) { input_ = in; }
    const DriveInput& input() const { return input_; }

    // Forward speed in the settings' unit; negative when reversing.
    float speed() const;
    float speedKmh() const { return speedKmh_; }
    float engineRpm() const { return rpm_; }
    // The engine's throttle as it follows the pedal, 0..1.
    float throttle() const { return throttle_; }
    bool engineRunning() const { return engineRunning_; }
    // Starts after the start delay (again after a kill).
    void StartEngine();
    void KillEngine();

    Gearbox& gearbox() { return gearbox_; }
    const Gearbox& gearbox() const { return gearbox_; }
    // Manual gear operations, as the gear lever uses them.
    void SetSemiAutomatic() { gearbox_.SetMode(GearboxMode::SemiAutomatic); }
    void StartGearChange(int gear) { gearbox_.StartGearChange(gear); }
    void SetNeutral(bool on) { gearbox_.SetNeutral(on); }
    void ShiftUp() { gearbox_.ShiftUp(); }
    void ShiftDown() { gearbox_.ShiftDown(); }

    IndicatorLights& indicators() { return indicators_; }

    // Per wheel, 0 (gripping) to 1 (sliding); smoke shows above smokeThreshold.
    int WheelCount() const { return static_cast<int>(wheels.size()); }
    float WheelSlip(int wheel) const;
    bool WheelSmoke(int wheel) const { return WheelSlip(wheel) > smokeThreshold; }
    float smokeThreshold = 0.35f;
    bool WheelLocked(int wheel) const;
    bool WheelOnGround(int wheel) const;
    float WheelSuspensionForce(int wheel) const;

    // Customization. Change wheels hides each wheel's model and puts a copy of the template
    // in its place (turned round on the right side); with adaptRadius the wheel takes the
    // radius a WheelModel component on the template gives. False when the template is unknown.
    bool ChangeWheels(const std::string& wheelTemplate, bool adaptRadius);
    // Makes `caliper` wheel i's caliper: a child of the wheel held still against its spin.
    void SetCaliper(int wheel, engine::GameObject* caliper);
    // Camber in degrees (shown on the wheel models; the contact stays flat).
    void SetFrontCambers(float degrees);
    void SetRearCambers(float degrees);
    float camber(int wheel) const;
    // Suspension height, 0 (high) .. 1 (low): the springs' rest length within their travel.
    void SetAllSuspensionsTargetPos(float target);
    float suspensionTarget() const { return suspensionTarget_; }

    // The garage's upgrade levels on top of the authored tuning (set when the bus is spawned;
    // a later call replaces the earlier levels rather than adding to them).
    void ApplyUpgrades(const UpgradeLevels& levels);
    const UpgradeLevels& upgrades() const { return upgrades_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Impl;
    bool EnsureVehicle();
    void DropVehicle();
    void Drive(float dt);
    // Drive's steps.
    float EngineDrive(float forwardSpeed, const drive::AxleLayout& axles, float dt);
    float ReadWheelLoads(size_t wheelCount);
    void StepWheels(size_t wheelCount, drive::WheelOrders& orders, const drive::StabilityCorrection& esp,
                    float handbrake, float totalLoad, float forwardSpeed, float dt);
    void PlaceWheelModels();

    std::unique_ptr<Impl> impl_;
    DriveInput input_;
    Gearbox gearbox_;
    IndicatorLights indicators_;
    float speedKmh_ = 0;
    float rpm_ = 0;
    float throttle_ = 0;  // smoothed pedal
    float steerAngle_ = 0;
    bool engineRunning_ = false;
    bool registered_ = false;
    bool automaticSwitch_ = true;  // the settings' automatic-gearbox switch as last applied
    float suspensionTarget_ = 0.5f;
    UpgradeLevels upgrades_;
    std::unique_ptr<VehicleTuning> authored_;  // the tuning before the first upgrade
    engine::SequenceHandle startCall_{};
};

}  // namespace vehicle
