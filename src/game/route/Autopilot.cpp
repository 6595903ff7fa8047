/*
 * Turns the state of the route into one drive input per physics step. Each step checks, in order,
 * for a finished level, a bus parked at a stand and a bus still leaving one; the first two hold
 * the brake and return, and the third may. Otherwise the leader and the next stop go to the driver
 * before it decides, since its decision reads both.
 */
#include "game/route/Autopilot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/LeaderAhead.h"
#include "game/route/ParkZone.h"
#include "game/route/UIManager.h"
#include "game/traffic/GapAcceptance.h"
#include "game/traffic/TrafficManager.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

namespace {
constexpr float kPullOutGap = 4.f;  // s of clear lane behind wanted to pull out
constexpr float kLongestWaitToLeave = 15.f;
constexpr float kAwaySpeed = 4.f;  // m/s: off the stand, the indicator goes out
}  // namespace

// Says yes at once when there is no traffic or no bus footprint. The wait grows only on calls made
// here, and FixedUpdate clears it while the bus is parked, so the 15 s limit applies to each stand
// separately.
bool Autopilot::MayPullOut(float dt) {
    TrafficManager* traffic = TrafficManager::Instance.Get();
    const auto bus = traffic ? traffic->BusFootprint() : std::nullopt;
    if (!traffic || !traffic->traffic() || !bus) return true;
    waitedToLeave_ += dt;
    if (waitedToLeave_ > kLongestWaitToLeave) return true;
    const TrafficModel& model = *traffic->traffic();
    if (!GapAcceptance::Accept(model.ApproachingFromBehind(bus->from, bus->left, bus->right), kPullOutGap))
        return false;
    // The gap test covers the lane behind; this loop covers vehicles in the middle of passing,
    // from 15 m before the footprint's start to 25 m beyond its end.
    for (const TrafficVehicle& v : model.vehicles()) {
        const float d = model.RoadDistance(v.lane, v.s);
        if (v.active && v.sideRoad < 0 && v.passing && d > bus->from - 15.f && d < bus->to + 25.f)
            return false;
    }
    return true;
}

// The driver takes its own copy, so later changes to drivingLine do not reach it.
void Autopilot::Start() {
    driver_.SetLine(drivingLine);
}

void Autopilot::FixedUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (!gm || !bus) return;
    vehicle::DriveInput hold;
    hold.brake = 1;
    // Measured once per bus, and again when the active bus changes. Wheels at z = 4 and z = -2
    // give a wheel base of 6 m; a spread of 1 m or less leaves the previous value in place.
    if (measured_ != bus) {
        measured_ = bus;
        float front = 0, rear = 0;
        for (const vehicle::WheelSetup& w : bus->wheels) {
            front = std::max(front, w.position.z);
            rear = std::min(rear, w.position.z);
        }
        if (front - rear > 1.f) driver_.SetWheelBase(front - rear);
    }

    if (gm->isLevelComplete) {
        bus->SetInput(hold);
        engine::GameObject* cont = gm->uiManager ? gm->uiManager->ContinueBtn : nullptr;
        // Setting the flag before invoking the button keeps Continue to a single press, though
        // this branch runs on every step.
        if (!pressedContinue_ && cont && cont->activeInHierarchy()) {
            pressedContinue_ = true;
            if (auto* button = cont->GetComponent<engine::Button>()) button->onClick.Invoke();
        }
        return;
    }
    const CharacterSpawner* stand = gm->ActiveStand();
    if (stand && stand->busParked()) {
        bus->SetInput(hold);  // the door is open: wait for the stand cycle to finish
        leavingStand_ = true;
        waitedToLeave_ = 0;
        return;
    }
    const float speed = bus->speedKmh() / 3.6f;
    if (leavingStand_) {
        // Indicate out, and wait for the lane behind before moving off.
        if (bus->indicators().state() != vehicle::IndicatorState::Left)
            bus->indicators().SetState(vehicle::IndicatorState::Left);
        // Between 0.5 and 4 m/s neither branch applies, so a bus that is already rolling out is
        // not stopped again for a new gap.
        if (speed > kAwaySpeed) {
            leavingStand_ = false;
            bus->indicators().SetState(vehicle::IndicatorState::Off);
        } else if (speed < 0.5f && !MayPullOut(engine::Time::fixedDeltaTime())) {
            bus->SetInput(hold);
            return;
        }
    }
    driver_.SetLeader(LeaderAhead(speed));
    if (stand && stand->parkZone)
        driver_.SetStop(stand->parkZone->transform().position());
    else
        driver_.SetStop(std::nullopt);

    const engine::Transform& t = bus->transform();
    const DriveCommand cmd = driver_.Decide(t.position(), t.forward(), speed);
    vehicle::DriveInput input;
    input.throttle = cmd.throttle;
    input.brake = cmd.brake;
    input.steer = cmd.steer;
    bus->SetInput(input);
}

}  // namespace game
