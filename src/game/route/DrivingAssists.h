// The driving assists a player can switch on in the gameplay settings, applied to the
// player's input after the driving controls have read it:
// - steering assist: the autopilot's driver keeps the lane and lines the bus up with the
//   active stand's zone; the player works the pedals. So that a player who cannot steer and
//   brake at once can still serve a stand, the assist also holds the bus back to the speed
//   from which it comes to rest in the zone (or behind the traffic and red lights ahead, as the
//   autopilot keeps behind them), and keeps it braked while the door is open; the
//   player's own brake always adds, and the gas never goes beyond what the player presses.
// - speed hold: the throttle is eased off at the road's limit, so a held gas pedal keeps the
//   bus at that speed and never past it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/route/AutopilotDriver.h"
#include "vehicle/DriveInput.h"

namespace vehicle {
class VehicleController;
}

namespace game {

class DrivingAssists : public engine::Component {
public:
    static engine::Ref<DrivingAssists> Instance;

    std::vector<engine::Vector3> drivingLine;  // the lane's centre, start to end
    float speedLimitKmh = 50;                  // the road's limit
    bool steeringAssist = false;
    bool speedHold = false;

    // The player's pedals under the lane keeper: its steering, and its pace only where the
    // stop needs the bus slower than the player drives it (`stopping`), or held braked
    // (`holding`: the door is open).
    static void Blend(vehicle::DriveInput& input, const DriveCommand& lane, bool stopping, bool holding);
    // The throttle the speed hold lets through at `speed` against `limit` (same unit).
    static float HeldThrottle(float throttle, float limit, float speed);

    // Adjusts this frame's input of `bus` (the driving controls call it).
    void Adjust(vehicle::DriveInput& input, const vehicle::VehicleController& bus);

    void Awake() override;
    void Start() override;

private:
    // No cruising speed of its own: the pace is the player's, the stop's curve the only limit.
    AutopilotDriver driver_{AutopilotDriver::Settings{.cruiseSpeed = 40.f}};
    const vehicle::VehicleController* measured_ = nullptr;
};

}  // namespace game
