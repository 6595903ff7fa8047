/*
 * Creates one randomly chosen passenger at each set spawn position and hands it the route
 * controller, then looks in every late update for a parked bus and asks that controller to open
 * the door. The controller link must therefore be set before the stand becomes active, since the
 * walkers receive it right after they are created.
 */
#include "game/route/CharacterSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/audio/AirBrakeSound.h"
#include "game/route/GameManager.h"
#include "game/route/GlobalConstant.h"
#include "game/route/ParkZone.h"
#include "game/route/passengerMoveAndSite.h"
#include "game/settings/Vibration.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

void CharacterSpawner::OnEnable() {
    // The final stand creates nobody, so the shared counters keep the previous stand's values.
    if (isFinalBusStands) return;
    GlobalConstant::totalPassengerOnStand = static_cast<int>(SpawnPosition.size());
    GlobalConstant::totalPassengerSitInBus = 0;
    if (CharacterPreFebs.empty()) return;
    for (engine::Transform* point : SpawnPosition) {
        if (!point) continue;
        const int pick = engine::Random::Range(0, static_cast<int>(CharacterPreFebs.size()));
        engine::GameObject* p = engine::GameObject::Instantiate(CharacterPreFebs[static_cast<size_t>(pick)],
                                                                point->position(), point->rotation());
        if (auto* walker = p ? p->GetComponent<passengerMoveAndSite>() : nullptr)
            walker->gameManager = gameManager;
    }
}

void CharacterSpawner::OnDisable() {
    for (engine::GameObject* track : mapTrack)
        if (track) track->SetActive(true);
}

void CharacterSpawner::LateUpdate() {
    OpenDoorIfParked();
}

bool CharacterSpawner::OpenDoorIfParked() {
    if (!parkZone || isBusParked || !parkZone->CheckParker()) return false;
    // Set before the door opens, so later frames stop at the first test and the hiss, the pulse
    // and the opening happen once per stand.
    isBusParked = true;
    // The bus has come to rest at the stand: the air brakes let go and the driver feels it.
    if (vehicle::VehicleController* v = vehicle::PlayerVehicles::Active())
        if (auto* brakes = v->gameObject().GetComponentInChildren<AirBrakeSound>()) brakes->Hiss();
    Vibration::Pulse(0.5f, 0.3f);
    if (GameManager* gm = gameManager.Get()) gm->OpenBusGate();
    return true;
}

}  // namespace game
