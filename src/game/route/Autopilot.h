// A driver bot for demos, tests and benchmarks: drives the stored route as a player would,
// through the bus's throttle, brake and steering only. It follows the lane, comes to rest
// with the bus inside each active stand's zone, waits out the stand cycle, and presses
// Continue on the result panel when it appears. With traffic on the road it follows the
// vehicle ahead, and leaves each stand indicating, once the lane behind leaves a gap.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/route/AutopilotDriver.h"

namespace vehicle {
class VehicleController;
}

namespace game {

class Autopilot : public engine::Component {
public:
    std::vector<engine::Vector3> drivingLine;  // the lane's centre, start to end

    void Start() override;
    void FixedUpdate() override;
    bool pressedContinue() const { return pressedContinue_; }

private:
    // Whether the bus may pull out of the stand it has just served: the lane behind leaves a
    // gap and nobody is passing it (or it has waited long enough that traffic must give way).
    bool MayPullOut(float dt);
    AutopilotDriver driver_;
    const vehicle::VehicleController* measured_ = nullptr;  // the bus whose wheel base the driver knows
    bool pressedContinue_ = false;
    bool leavingStand_ = false;  // served a stand and not yet away from it
    float waitedToLeave_ = 0;    // s spent waiting for a gap
};

}  // namespace game
