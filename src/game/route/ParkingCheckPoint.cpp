/*
 * Passes guidance along a chain: a Player collider switches the next object on and this one off,
 * and a null next checkpoint ends the chain.
 */
#include "game/route/ParkingCheckPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"

namespace game {

void ParkingCheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (NextCheckPoint) NextCheckPoint->SetActive(true);
    gameObject().SetActive(false);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("CheckPoint");
}

}  // namespace game
