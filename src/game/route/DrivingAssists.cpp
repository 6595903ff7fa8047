/*
 * Edits the player's input in place in two independent passes. The steering pass tells the lane
 * driver its stop and leader, asks it for a command and blends that in; the speed-hold pass then
 * caps whatever throttle is left. The order matters, because the hold works on the blended
 * throttle and leaves the brake alone.
 */
#include "game/route/DrivingAssists.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/LeaderAhead.h"
#include "game/route/ParkZone.h"
#include "vehicle/CruiseControl.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

engine::Ref<DrivingAssists> DrivingAssists::Instance;

void DrivingAssists::Awake() {
    Instance = this;
}

void DrivingAssists::Start() {
    driver_.SetLine(drivingLine);
}

void DrivingAssists::Blend(vehicle::DriveInput& input, const DriveCommand& lane, bool stopping, bool holding) {
    input.steer = lane.steer;
    if (holding) {
        input.throttle = 0;
        input.brake = 1;
        return;
    }
    if (!stopping) return;
    // Taking the smaller gas and the larger brake means the lane can only slow the bus: gas 0.8
    // against the lane's 0.2 gives 0.2.
    input.throttle = std::min(input.throttle, lane.throttle);
    input.brake = std::max(input.brake, lane.brake);
}

float DrivingAssists::HeldThrottle(float throttle, float limit, float speed) {
    if (!std::isfinite(limit) || !std::isfinite(speed)) return throttle;
    // Floored at zero, so the hold can take the gas away but not turn it negative.
    return std::min(throttle, std::max(0.f, vehicle::CruiseControl::Throttle(limit, speed)));
}

void DrivingAssists::Adjust(vehicle::DriveInput& input, const vehicle::VehicleController& bus) {
    if (steeringAssist) {
        // The wheel base is measured once per bus, as the span from the foremost to the rearmost
        // wheel; a span of 1 m or less is ignored and the driver keeps its earlier value.
        if (measured_ != &bus) {
            measured_ = &bus;
            float front = 0, rear = 0;
            for (const vehicle::WheelSetup& w : bus.wheels) {
                front = std::max(front, w.position.z);
                rear = std::min(rear, w.position.z);
            }
            if (front - rear > 1.f) driver_.SetWheelBase(front - rear);
        }
        GameManager* gm = GameManager::Instance.Get();
        const CharacterSpawner* stand = gm ? gm->ActiveStand() : nullptr;
        const bool doorOpen = (stand && stand->busParked()) || (gm && gm->isLevelComplete);
        if (stand && stand->parkZone && !stand->busParked())
            driver_.SetStop(stand->parkZone->transform().position());
        else
            driver_.SetStop(std::nullopt);
        const engine::Transform& t = bus.transform();
        const float speed = bus.speedKmh() / 3.6f;
        driver_.SetLeader(LeaderAhead(speed));
        const DriveCommand lane = driver_.Decide(t.position(), t.forward(), speed);
        // Only in drive: reversing out of a bad stop is the player's own.
        const bool forward = bus.gearbox().targetGear() >= 0;
        // The lane's pedals come in from 0.5 m/s under the pace limit: with a limit of 8 m/s,
        // above 7.5.
        if (forward) Blend(input, lane, speed > driver_.paceLimit() - 0.5f, doorOpen);
    }
    if (speedHold) {
        const float limit = vehicle::VehicleSettings::Instance().FromKmh(speedLimitKmh);
        input.throttle = HeldThrottle(input.throttle, limit, bus.speed());
    }
}

}  // namespace game
