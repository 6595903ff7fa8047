/*
 * Turns the route state into one DriveInput per fixed step for the active bus. A completed route,
 * or a bus parked at the active stand, gets full brake; otherwise the stand's park zone becomes
 * the stop and AutopilotDriver chooses the pedals and steering. Completion is tested first, so it
 * wins over any stand.
 */
#include "game/route/Autopilot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/ParkZone.h"
#include "game/route/UIManager.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

void Autopilot::Start() {
    driver_.SetLine(drivingLine);
}

void Autopilot::FixedUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (!gm || !bus) return;
    vehicle::DriveInput hold;
    hold.brake = 1;
    // Measured once per bus, from its foremost and rearmost wheels: z of 3 and -3 give 6 m. A
    // spread of 1 m or less leaves the driver's earlier value in place.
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
        // Waits until the button is visible, then presses it a single time, however many steps the
        // panel stays up.
        if (!pressedContinue_ && cont && cont->activeInHierarchy()) {
            pressedContinue_ = true;
            if (auto* button = cont->GetComponent<engine::Button>()) button->onClick.Invoke();
        }
        return;
    }
    const CharacterSpawner* stand = gm->ActiveStand();
    if (stand && stand->busParked()) {
        bus->SetInput(hold);  // the door is open: wait for the stand cycle to finish
        return;
    }
    if (stand && stand->parkZone)
        driver_.SetStop(stand->parkZone->transform().position());
    else
        driver_.SetStop(std::nullopt);

    const engine::Transform& t = bus->transform();
    // The driver works in m/s: 36 km/h becomes 10.
    const DriveCommand cmd = driver_.Decide(t.position(), t.forward(), bus->speedKmh() / 3.6f);
    vehicle::DriveInput input;
    input.throttle = cmd.throttle;
    input.brake = cmd.brake;
    input.steer = cmd.steer;
    bus->SetInput(input);
}

}  // namespace game
