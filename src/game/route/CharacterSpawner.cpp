#include "game/route/CharacterSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/route/GameManager.h"
#include "game/route/GlobalConstant.h"
#include "game/route/ParkZone.h"
#include "game/route/passengerMoveAndSite.h"

namespace game {

void CharacterSpawner::OnEnable() {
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
    isBusParked = true;
    if (GameManager* gm = gameManager.Get()) gm->OpenBusGate();
    return true;
}

}  // namespace game
